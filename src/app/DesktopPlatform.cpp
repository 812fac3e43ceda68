#include "app/DesktopPlatform.h"

#include <algorithm>
#include <ctime>
#include <thread>
#include <utility>

#include "app/ResidentMemory.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "shell/AnimatorStates.h"

namespace owl {

namespace {

constexpr const char* kUiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A stall (a dragged window, a debugger) must not throw the game a huge frame.
constexpr double kLongestFrame = 0.1;

std::string stampedName() {
    const std::time_t now = std::time(nullptr);
    char text[64];
    std::strftime(text, sizeof text, "owlroute-%Y%m%d-%H%M%S", std::localtime(&now));
    return text;
}

desktop::DesktopSettings settingsFor(const RunOptions& options) {
    return {options.windowWidth,    options.windowHeight, options.fullscreen,
            options.vsync,          "Owl Route",          kUiFont,
            animState::panelSlide()};
}

}  // namespace

DesktopPlatform::DesktopPlatform(Engine& engine, const RunOptions& options,
                                 bool scriptNamesPictures)
    : engine_(engine),
      options_(options),
      devices_(engine, settingsFor(options)),
      scheduled_(options.screenshots && !scriptNamesPictures),
      shotFolder_(options.screenshots.value_or(options.profileDir / "screenshots")) {}

bool DesktopPlatform::open(std::ostream& err) {
    err_ = &err;
    if (!devices_.open()) return false;
    for (const std::string& notice : devices_.notices()) err << "owlroute: " << notice << '\n';
    last_ = std::chrono::steady_clock::now();
    return true;
}

void DesktopPlatform::finish(std::ostream& out) {
    devices_.showLastPicture();
    if (options_.frameStats) stats_.print(out, ResidentMemory::megabytes());
}

PlayerInput DesktopPlatform::pollInput() {
    frameStart_ = std::chrono::steady_clock::now();
    PlayerInput input = devices_.poll();
    stampedShot_ = stampedShot_ || input.screenshot;
    return input;
}

std::optional<double> DesktopPlatform::frameSeconds() {
    measuredSeconds_ = std::chrono::duration<double>(frameStart_ - last_).count();
    last_ = frameStart_;
    return std::min(measuredSeconds_, kLongestFrame);
}

void DesktopPlatform::mixAudio() {
    devices_.mixAudio();
}

void DesktopPlatform::capture(const std::filesystem::path& file) {
    std::string error;
    if (!devices_.capture(file, error) && err_) *err_ << "owlroute: " << error << '\n';
}

void DesktopPlatform::present() {
    const float scale = options_.fullResolution ? 1.0f : resolution_.scale();
    devices_.draw(scale);
    if (namedShot_) capture(shotFolder_ / *std::exchange(namedShot_, {}));
    if (scheduled_)
        for (const std::string& name : schedule_.due(engine_))
            capture(*options_.screenshots / name);
    if (std::exchange(stampedShot_, false))
        capture(options_.profileDir / "screenshots" /
                (stampedName() + "-" + std::to_string(++shots_) + ".png"));
    devices_.endPicture();

    // With vsync the display paces frames; a lower target frame rate waits here. Where the
    // swap does not wait (a virtual or composited display), the display's refresh rate is kept
    // here too, so a still menu does not draw hundreds of frames a second on every core. A
    // touch under the period, so a real vsync's own wait still sets the beat.
    if (options_.vsync) {
        const int target = engine_.app().targetFrameRate();
        const int refresh = devices_.refreshRate();
        const double period = target > 0 && target < refresh ? 1.0 / target : 0.95 / refresh;
        std::this_thread::sleep_until(frameStart_ + std::chrono::duration<double>(period));
    }
    // The figures and the dynamic resolution see how long frames really took.
    stats_.add(measuredSeconds_, scale < 1.0f);
    resolution_.add(measuredSeconds_);
}

bool DesktopPlatform::requestScreenshot(const std::string& name, std::string&) {
    namedShot_ = name.ends_with(".png") ? name : name + ".png";
    return true;
}

}  // namespace owl
