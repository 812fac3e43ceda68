// The one main loop over a platform: the order of a frame's steps, the platform's clock, the
// devices' input reaching the game, and the script's screenshot going through the platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessPlatform.h"
#include "app/MainLoop.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "physics/DrivingInput.h"
#include "physics/PlayerActions.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// Records what the loop asks of it; its clock and devices are set by the test.
class RecordingPlatform : public Platform {
  public:
    PlayerInput pollInput() override {
        steps.push_back("poll");
        return input;
    }
    std::optional<double> frameSeconds() override {
        steps.push_back("clock");
        return seconds;
    }
    void mixAudio() override { steps.push_back("audio"); }
    void present() override { steps.push_back("present"); }
    bool requestScreenshot(const std::string& name, std::string&) override {
        steps.push_back("screenshot " + name);
        return true;
    }

    std::vector<std::string> steps;
    PlayerInput input;
    std::optional<double> seconds;
};

TEST(MainLoopTest, AFrameRunsItsStepsInOrderOnThePlatformsClock) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    engine->startScene(0);
    RecordingPlatform platform;
    MainLoop loop(*engine, platform);
    loop.setBeforeFrame([&] { platform.steps.push_back("before"); });

    loop.stepFrame();
    EXPECT_EQ(platform.steps,
              (std::vector<std::string>{"before", "poll", "clock", "audio", "present"}));
    EXPECT_NEAR(engine->time().gameTime(), 1.0 / 60, 1e-9);  // no clock: the engine's own step

    platform.seconds = 0.05;
    loop.stepFrame();
    EXPECT_NEAR(engine->time().gameTime(), 1.0 / 60 + 0.05, 1e-9);
}

TEST(MainLoopTest, TheDevicesInputReachesTheGameBeforeTheFrame) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    engine->startScene(0);
    RecordingPlatform platform;
    MainLoop loop(*engine, platform);
    int pauses = 0;
    PlayerActions::of(*engine)->bind(PlayerAction::Pause, &pauses, [&] { ++pauses; });

    platform.input.pause = true;
    platform.input.steer = -0.5f;
    loop.stepFrame();
    EXPECT_EQ(pauses, 1);
    EXPECT_FLOAT_EQ(drivingInput(*engine).steer, -0.5f);
}

TEST(MainLoopTest, TheScriptsScreenshotGoesThroughThePlatform) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    engine->startScene(0);
    const auto script = parseScenarioScript("screenshot garage").commands;

    // Headless: nothing is drawn, so the command is an error and runs no frame.
    HeadlessPlatform headless;
    MainLoop headlessLoop(*engine, headless);
    ScenarioRunner(*engine, headlessLoop).run(script);
    EXPECT_EQ(engine.trace.of("error")
                  .where("text", "screenshot garage: there is no window in a headless run")
                  .count(),
              1u);
    EXPECT_EQ(engine->time().frameCount(), 0);

    // A platform that draws takes the picture of the frame the command runs.
    RecordingPlatform window;
    MainLoop windowLoop(*engine, window);
    ScenarioRunner(*engine, windowLoop).run(script);
    EXPECT_EQ(window.steps,
              (std::vector<std::string>{"screenshot garage", "poll", "clock", "audio", "present"}));
}

}  // namespace
}  // namespace owl
