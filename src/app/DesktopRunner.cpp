#include "app/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "adnetworks/AdNetworks.h"
#include "adnetworks/AdOverlay.h"
#include "app/FrameStats.h"
#include "app/RenderScale.h"
#include "app/ScenarioRunner.h"
#include "app/ScreenshotSchedule.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/Time.h"
#include "desktop/AudioOutput.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopSession.h"
#include "desktop/DesktopWindow.h"
#include "desktop/SceneRenderer.h"
#include "desktop/ScreenshotWriter.h"
#include "desktop/UiRenderer.h"
#include "render/CameraDirector.h"
#include "ui/UiLayout.h"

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

}  // namespace

DesktopRunner::DesktopRunner(Engine& engine, ScenarioRunner& runner, const RunOptions& options)
    : engine_(engine), runner_(runner), options_(options) {}

int DesktopRunner::run(const std::vector<ScriptCommand>* script, std::ostream& out,
                       std::ostream& err) {
    desktop::DesktopSession session;
    if (!session.ok()) {
        err << "owlroute: " << session.error() << '\n';
        return 1;
    }
    int code = 0;
    {
        desktop::DesktopWindow window({options_.windowWidth, options_.windowHeight,
                                       options_.fullscreen, options_.vsync, "Owl Route"});
        if (!window.open()) {
            err << "owlroute: " << window.error() << " (use --headless to play without one)\n";
            code = 1;
        } else {
            try {
                desktop::SceneRenderer scene;
                desktop::UiRenderer ui(kUiFont);
                if (!ui.fontMessage().empty()) err << "owlroute: " << ui.fontMessage() << '\n';
                desktop::AudioOutput audio;
                if (!audio.heard())
                    err << "owlroute: " << audio.message() << "; playing silently\n";
                desktop::DesktopInput input(engine_, window);
                CameraDirector cameras;
                ScreenshotSchedule schedule;
                FrameStats stats;
                RenderScale resolution;
                std::vector<UiElement> elements;
                std::vector<AdBox> adBoxes;
                int shots = 0;
                std::optional<std::string> namedShot;
                // A script that names its pictures takes only those, so its folder holds just
                // the pictures it asked for.
                const bool scheduled =
                    options_.screenshots &&
                    !(script && std::any_of(script->begin(), script->end(),
                                            [](const auto& c) { return c.name == "screenshot"; }));
                const std::filesystem::path shotFolder =
                    options_.screenshots.value_or(options_.profileDir / "screenshots");
                auto last = std::chrono::steady_clock::now();
                bool drawnNotShown = false;

                auto capture = [&](const std::filesystem::path& file, int w, int h) {
                    std::string error;
                    if (!desktop::ScreenshotWriter::save(file, w, h, error))
                        err << "owlroute: " << error << '\n';
                };

                runner_.setFrameStepper([&] {
                    const auto frameStart = std::chrono::steady_clock::now();
                    input.poll(elements, adBoxes);
                    const double dt = std::min(
                        std::chrono::duration<double>(frameStart - last).count(), kLongestFrame);
                    last = frameStart;
                    engine_.frame(dt);
                    audio.update(engine_);

                    int w = 0, h = 0;
                    window.drawableSize(w, h);
                    if (w != engine_.app().screenWidth() || h != engine_.app().screenHeight())
                        engine_.app().setScreenSize(w, h);
                    const std::optional<CameraView> view = cameras.update(engine_);
                    if (view) scene.prepare(engine_, *view, w, h, resolution.scale());
                    // The last frame's picture was drawn and flushed before this game frame ran,
                    // so the rasteriser's threads shaded it while the game stepped and the new
                    // picture's shapes were picked; it is shown only now, just before the next
                    // one is drawn. The game's own frame order is untouched: only the swap moved.
                    if (std::exchange(drawnNotShown, false)) window.swap();
                    if (view)
                        scene.draw(engine_.time().realTime());
                    else
                        scene.clear(w, h);
                    elements = UiLayout::layout(engine_, w, h);
                    adBoxes = AdOverlay::layout(AdNetworks::of(engine_).onScreen(), w, h);
                    ui.render(elements, w, h, input.pressed(), adBoxes);

                    if (namedShot) capture(shotFolder / *std::exchange(namedShot, {}), w, h);
                    if (scheduled)
                        for (const std::string& name : schedule.due(engine_))
                            capture(*options_.screenshots / name, w, h);
                    if (input.takeScreenshotRequest())
                        capture(options_.profileDir / "screenshots" /
                                    (stampedName() + "-" + std::to_string(++shots) + ".png"),
                                w, h);
                    window.flush();
                    drawnNotShown = true;

                    // With vsync the display paces frames; a lower target frame rate waits here.
                    const int target = engine_.app().targetFrameRate();
                    if (options_.vsync && target > 0) {
                        const auto until = frameStart + std::chrono::duration<double>(1.0 / target);
                        std::this_thread::sleep_until(until);
                    }
                    stats.add(dt);
                    resolution.add(dt);
                });
                // The picture is read from the frame being drawn, so the command runs one frame.
                runner_.setCommand("screenshot", [&](const ScriptCommand& c) {
                    const std::string& name = c.args[0];
                    namedShot = name.ends_with(".png") ? name : name + ".png";
                    runner_.stepFrame();
                });
                if (script)
                    runner_.run(*script);
                else
                    runner_.runUntilDone();
                runner_.setFrameStepper({});
                if (drawnNotShown) window.swap();
                if (options_.frameStats) stats.print(out);
            } catch (const std::exception& e) {
                err << "owlroute: the renderer cannot start: " << e.what() << '\n';
                code = 1;
            }
        }
    }
    return code;
}

int runDesktop(Engine& engine, ScenarioRunner& runner, const RunOptions& options,
               const std::vector<ScriptCommand>* script, std::ostream& out, std::ostream& err) {
    return DesktopRunner(engine, runner, options).run(script, out, err);
}

}  // namespace owl
