#include "app/DesktopPlatform.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "app/LaunchClock.h"
#include "app/ResidentMemory.h"
#include "app/ScreenshotFolder.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "render/VectorIcon.h"
#include "scenes/DataFolder.h"
#include "shell/AnimatorStates.h"
#include "shell/PlayerSettingsService.h"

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

// The player's settings file with the command line over it; the command line alone in a run
// without the settings.
PlayerSettings playerSettings(const Engine& engine, const RunOptions& options) {
    if (const PlayerSettingsService* service = PlayerSettingsService::of(engine))
        return service->effective();
    PlayerSettings s;
    s.windowWidth = options.windowWidth;
    s.windowHeight = options.windowHeight;
    s.fullscreen = options.fullscreen;
    s.vsync = options.vsync;
    return s;
}

desktop::DesktopSettings settingsFor(const Engine& engine, const RunOptions& options) {
    const PlayerSettings s = playerSettings(engine, options);
    desktop::DesktopSettings settings{
        s.windowWidth, s.windowHeight, s.fullscreen,           s.vsync,
        "Owl Route",   kUiFont,        animState::panelSlide()};
    // The window shows the game's own icon; without it the desktop's default stands in.
    constexpr int kIconSize = 64;
    std::ifstream in(DataFolder::file("icon.svg"));
    std::stringstream svg;
    svg << in.rdbuf();
    std::string error;
    if (const VectorIcon icon = VectorIcon::parse(svg.str(), error); in && error.empty()) {
        settings.icon = icon.rasterize(kIconSize);
        settings.iconSize = kIconSize;
    }
    settings.sceneOnWindow = options.fullResolution;
    return settings;
}

}  // namespace

DesktopPlatform::DesktopPlatform(Engine& engine, const RunOptions& options,
                                 bool scriptNamesPictures)
    : engine_(&engine),
      options_(options),
      devices_(engine, settingsFor(engine, options)),
      scheduled_(options.screenshots && !scriptNamesPictures),
      shotFolder_(options.screenshots.value_or(defaultScreenshotFolder(options.profileDir))) {}

bool DesktopPlatform::open(std::ostream& err) {
    err_ = &err;
    if (!devices_.open()) return false;
    printNotices();
    const PlayerSettings s = playerSettings(*engine_, options_);
    devices_.setKeyBindings(s.keys);
    vsync_ = s.vsync;
    width_ = s.windowWidth;
    height_ = s.windowHeight;
    fullscreen_ = s.fullscreen;
    if (const PlayerSettingsService* service = PlayerSettingsService::of(*engine_))
        settingsSeen_ = service->revision();
    last_ = std::chrono::steady_clock::now();
    return true;
}

void DesktopPlatform::printNotices() {
    const std::vector<std::string>& notices = devices_.notices();
    for (; noticesPrinted_ < notices.size(); ++noticesPrinted_)
        *err_ << "owlroute: " << notices[noticesPrinted_] << '\n';
}

void DesktopPlatform::finish(std::ostream& out) {
    devices_.showLastPicture();
    if (options_.frameStats) stats_.print(out, ResidentMemory::megabytes());
}

void DesktopPlatform::applySettings() {
    const PlayerSettingsService* service = PlayerSettingsService::of(*engine_);
    if (!service || service->revision() == settingsSeen_) return;
    settingsSeen_ = service->revision();
    const PlayerSettings s = service->effective();
    devices_.setKeyBindings(s.keys);
    // Only what changed: a window the player resized by hand keeps its size otherwise.
    if (s.windowWidth != width_ || s.windowHeight != height_ || s.fullscreen != fullscreen_ ||
        s.vsync != vsync_)
        devices_.setWindow(s.windowWidth, s.windowHeight, s.fullscreen, s.vsync);
    width_ = s.windowWidth;
    height_ = s.windowHeight;
    fullscreen_ = s.fullscreen;
    vsync_ = s.vsync;
}

PlayerInput DesktopPlatform::pollInput() {
    applySettings();
    frameStart_ = std::chrono::steady_clock::now();
    PlayerInput input = devices_.poll();
    stampedShot_ = stampedShot_ || input.screenshot;
    // F11 and Alt+Enter toggled the window: the player's setting follows, so it is kept.
    if (input.fullscreen)
        if (PlayerSettingsService* service = PlayerSettingsService::of(*engine_)) {
            service->change([](PlayerSettings& s) { s.fullscreen = !s.fullscreen; });
            fullscreen_ = service->effective().fullscreen;
            settingsSeen_ = service->revision();
        }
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
    const std::vector<std::string> due =
        scheduled_ ? schedule_.due(*engine_) : std::vector<std::string>{};
    // A picture to be saved is drawn even when nothing changed.
    const bool saving = namedShot_ || stampedShot_ || !due.empty();
    const float scale = options_.fullResolution ? 1.0f : resolution_.scale();
    const bool drawn = devices_.draw(scale, saving);
    if (drawn) {
        if (namedShot_) capture(shotFolder_ / *std::exchange(namedShot_, {}));
        for (const std::string& name : due) capture(*options_.screenshots / name);
        if (std::exchange(stampedShot_, false))
            capture(defaultScreenshotFolder(options_.profileDir) /
                    (stampedName() + "-" + std::to_string(++shots_) + ".png"));
        devices_.endPicture();
        if (!firstPictureShown_) {
            // The first picture goes on screen at once rather than a frame later.
            devices_.showLastPicture();
            stats_.setFirstPicture(millisecondsSinceLaunch());
            firstPictureShown_ = true;
            printNotices();
        }
    }

    // With vsync the display paces frames; a lower target frame rate waits here. Where the
    // swap does not wait (a virtual or composited display), the display's refresh rate is kept
    // here too, so a still menu does not draw hundreds of frames a second on every core. A
    // touch under the period, so a real vsync's own wait still sets the beat. A frame that drew
    // nothing new waits out the period without vsync too: the game's clock and timers go on
    // frame by frame as ever, only the drawing of a picture already on screen is spared.
    if (vsync_ || !drawn) {
        const int target = engine_->app().targetFrameRate();
        const int refresh = devices_.refreshRate();
        const double period = target > 0 && target < refresh ? 1.0 / target : 0.95 / refresh;
        std::this_thread::sleep_until(frameStart_ + std::chrono::duration<double>(period));
    }
    // The figures and the dynamic resolution see how long frames really took, and only the
    // frames that drew a picture.
    stats_.add(measuredSeconds_, drawn, scale < 1.0f);
    if (drawn) resolution_.add(measuredSeconds_);
}

void DesktopPlatform::showEngine(Engine& engine) {
    engine_ = &engine;
    devices_.useEngine(engine);
    // `--screenshots` follows the game shown: its scenes, panels and clock.
    schedule_ = ScreenshotSchedule{};
    // That game's settings from now on: its keys now, its changes as they come.
    settingsSeen_ = ~std::uint64_t{0};
    applySettings();
}

bool DesktopPlatform::requestScreenshot(const std::string& name, std::string&) {
    namedShot_ = name.ends_with(".png") ? name : name + ".png";
    return true;
}

}  // namespace owl
