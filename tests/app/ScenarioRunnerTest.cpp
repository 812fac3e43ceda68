// The `tap` and `key` script commands: a press lands where a player's finger would, so what
// covers the screen takes it, and the keys act only on what is on screen. Positions are pixels
// of the headless 1280 x 720 screen from the top left.
#include <gtest/gtest.h>

#include <string>

#include "app/ScenarioScript.h"
#include "support/OwlrouteRun.h"

namespace owl {
namespace {

constexpr const char* kControlsUp = "wait 11.5\n";  // the first level's story lines are read
constexpr const char* kPauseButton = "tap 1216 47\n";
constexpr const char* kResumeButton = "tap 640 578\n";

std::size_t panelAnims(const test::OwlrouteRun& run, const char* panel, const char* state) {
    return run.trace.of("anim").where("object", panel).where("state", state).count();
}

TEST(ScenarioRunnerTest, TapAndKeyLinesAreCheckedWhenTheScriptIsRead) {
    for (const char* bad : {"tap 10", "tap -1 5", "tap x 5", "key Q", "key H sideways", "key"}) {
        const ParsedScript parsed = parseScenarioScript(std::string("wait 1\n") + bad);
        EXPECT_NE(parsed.error.find("line 2: "), std::string::npos) << bad << ": " << parsed.error;
    }
    for (const char* good : {"tap 640 360", "key P", "key Escape", "key R", "key H down"})
        EXPECT_TRUE(parseScenarioScript(good).error.empty()) << good;
}

TEST(ScenarioRunnerTest, WhatCoversTheScreenTakesThePointer) {
    // The menu's blank middle of the "NO INTERNET" panel lies over the garage button.
    const std::vector<std::string> menu{"--ads", "scripted", "--scene", "1"};
    const test::OwlrouteRun online("wait 1\ntap 640 380\nwait 1\nquit\n", menu);
    EXPECT_EQ(panelAnims(online, "garageMenu", "Menu On"), 1u) << "the garage button is there";
    const test::OwlrouteRun offline("network offline\nwait 1\ntap 640 380\nwait 1\nquit\n", menu);
    EXPECT_EQ(
        offline.trace.of("active").where("object", "connectivityMenu").where("value", true).count(),
        1u);
    EXPECT_EQ(panelAnims(offline, "garageMenu", "Menu On"), 0u);

    // RESUME under the loading overlay of a scene change neither resumes nor unmutes.
    const std::string paused = std::string(kControlsUp) + "click PauseButton\nwait 1\n";
    const test::DrivingRun resumed(paused + kResumeButton + "wait 1\nquit\n");
    EXPECT_EQ(panelAnims(resumed, "Canvas/pauseMenu", "Menu Off"), 1u) << "RESUME is there";
    const test::DrivingRun loading(paused + "click HomeButton\nwait 0.2\n" + kResumeButton +
                                   "wait 0.5\nquit\n");
    EXPECT_EQ(panelAnims(loading, "Canvas/pauseMenu", "Menu Off"), 0u);

    // The black overlay of the respawn fade covers the pause button.
    const test::DrivingRun fade(std::string(kControlsUp) + "click RespawnBus\nframes 3\n" +
                                kPauseButton + "wait 1\n" + kPauseButton + "wait 1\nquit\n");
    EXPECT_EQ(panelAnims(fade, "Canvas/pauseMenu", "Menu On"), 1u)
        << "only the tap after the fade pauses";
    EXPECT_GE(fade.trace.of("anim").where("object", "Canvas/pauseMenu").first()["t"].get<double>(),
              fade.trace.of("active")
                  .where("object", "Canvas/blackOverlay")
                  .where("value", false)
                  .first()["t"]
                  .get<double>());
}

TEST(ScenarioRunnerTest, KeysFollowWhatIsOnScreen) {
    // P pauses and, from the pause menu, Escape resumes as RESUME does.
    const test::DrivingRun toggle(std::string(kControlsUp) +
                                  "key P\nwait 1\nkey Escape\nwait 1\nquit\n");
    EXPECT_EQ(panelAnims(toggle, "Canvas/pauseMenu", "Menu On"), 1u);
    EXPECT_EQ(panelAnims(toggle, "Canvas/pauseMenu", "Menu Off"), 1u);
    const test::DrivingRun byButton(std::string(kControlsUp) + "click PauseButton\nwait 1\n" +
                                    "click ResumeButton\nwait 1\nquit\n");
    EXPECT_EQ(toggle.trace.of("sound").count(), byButton.trace.of("sound").count());
    EXPECT_EQ(toggle.trace.of("volume").count(), byButton.trace.of("volume").count());

    // During the respawn fade P does nothing; R respawns only while its button is shown: not
    // under the story lines and not from the pause menu.
    const test::DrivingRun fade(std::string(kControlsUp) +
                                "click RespawnBus\nframes 3\nkey P\nwait 1\nquit\n");
    EXPECT_EQ(panelAnims(fade, "Canvas/pauseMenu", "Menu On"), 0u);
    const test::DrivingRun respawns("wait 1\nkey R\n" + std::string(kControlsUp) +
                                    "click PauseButton\nwait 1\nkey R\nwait 1\nquit\n");
    EXPECT_EQ(respawns.trace.of("active")
                  .where("object", "Canvas/blackOverlay")
                  .where("value", true)
                  .count(),
              0u);

    // H sounds the horn exactly as the on-screen horn button does.
    const test::DrivingRun byKey(std::string(kControlsUp) +
                                 "key H down\nwait 0.5\nkey H up\nwait 0.5\nquit\n");
    const auto horn = byKey.trace.of("sound").where("object", "GameplaySoundController/horn");
    ASSERT_EQ(horn.count(), 3u);
    EXPECT_EQ(horn[0]["op"], "play");
    EXPECT_EQ(horn[1]["op"], "stop");
    EXPECT_EQ(horn[2]["op"], "pause");
    EXPECT_NEAR(horn[1]["t"].get<double>() - horn[0]["t"].get<double>(), 0.5, 0.02);
}

}  // namespace
}  // namespace owl
