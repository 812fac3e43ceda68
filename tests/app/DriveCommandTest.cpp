// The `drive` script command: checked when the script is read, held for its game time, then
// released.
#include <gtest/gtest.h>

#include "app/HeadlessPlatform.h"
#include "app/MainLoop.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "physics/DrivingInput.h"
#include "support/OwlrouteRun.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

TEST(DriveCommandTest, BadArgumentsAreRefusedWithTheirLine) {
    for (const char* bad :
         {"drive 1.5 0 2", "drive 1 -2 2", "drive 1 0 -1", "drive 1 0", "drive x 0 1"}) {
        const ParsedScript parsed = parseScenarioScript(std::string("wait 1\n") + bad);
        EXPECT_NE(parsed.error.find("line 2: "), std::string::npos) << bad << ": " << parsed.error;
    }
    EXPECT_TRUE(parseScenarioScript("drive -1 0.5 3.5").error.empty());
}

TEST(DriveCommandTest, HoldsTheInputForItsGameTimeThenReleasesIt) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    engine->startScene(0);
    HeadlessPlatform headless;
    MainLoop loop(*engine, headless);
    ScenarioRunner runner(*engine, loop);
    float seenThrottle = 0, seenSteer = 0;
    double lastHeld = 0;
    loop.setBeforeFrame([&] {
        if (drivingInput(*engine).throttle != 0) {
            seenThrottle = drivingInput(*engine).throttle;
            seenSteer = drivingInput(*engine).steer;
            lastHeld = engine->time().gameTime();
        }
    });
    runner.run(parseScenarioScript("drive 0.5 -0.25 2\nwait 1").commands);
    EXPECT_FLOAT_EQ(seenThrottle, 0.5f);
    EXPECT_FLOAT_EQ(seenSteer, -0.25f);
    EXPECT_NEAR(lastHeld, 2.0 - 1.0 / 60, 1e-3);
    EXPECT_EQ(drivingInput(*engine).throttle, 0.0f);
    EXPECT_EQ(drivingInput(*engine).steer, 0.0f);
}

// The bus heard driving: revving up, shifting gears, crashing.
std::size_t drivingSounds(const test::ParsedTrace& trace) {
    std::size_t n = 0;
    for (const char* sound : {"Bus0/highRevsEngineSound", "Bus0/gearShiftSound", "Bus0/crashSound"})
        n += trace.of("sound").where("object", sound).where("op", "play").count();
    return n;
}

TEST(DriveCommandTest, DrivesTheBusOnlyWhileTheDrivingControlsAreShown) {
    // The first level reads its story for 11 s with the controls hidden: full throttle through
    // it leaves the bus standing at the start.
    const test::DrivingRun story("drive 1 0.3 7\nwait 1\nquit\n");
    EXPECT_EQ(drivingSounds(story.trace), 0u);
    // Once the controls are up, the same command drives.
    const test::DrivingRun shown("wait 11.5\ndrive 1 0 3\nquit\n");
    EXPECT_GT(drivingSounds(shown.trace), 0u);
    // Paused during the respawn's fade, the fade's end hands control back to the bus with the
    // pause menu up: held throttle must still not drive it.
    const test::DrivingRun paused(
        "wait 11.5\nclick RespawnBus\nframes 6\nclick PauseButton\ndrive 1 0 3\nquit\n");
    EXPECT_EQ(paused.trace.of("anim").where("object", "Canvas/pauseMenu").count(), 1u);
    EXPECT_EQ(drivingSounds(paused.trace), 0u);
}

}  // namespace
}  // namespace owl
