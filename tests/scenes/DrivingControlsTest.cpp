// The level run's controls and sounds, scripted: pause and resume, the scene changes, skipping
// a failed level, the volume table, the sliders, the horn, the reversing beep and going offline.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/LevelCatalog.h"
#include "support/DrivingScenario.h"

namespace owl {
namespace {

using test::DrivingScenario;

TEST(DrivingControlsTest, PauseThenResumeBringsTheHudBackHalfASecondLater) {
    DrivingScenario run("wait 12\nclick PauseButton\nwait 2\nclick ResumeButton\nwait 1\nquit\n");
    const double pause = run.at({"\"Canvas/pauseMenu\"", "\"value\":true"});
    ASSERT_GT(pause, 11.9);
    EXPECT_NEAR(run.at({"\"Canvas/topUI\"", "false"}, pause - 1e-6), pause, 1e-6);
    EXPECT_NEAR(run.at({"\"Bus0/idleEngineSound\"", "\"value\":0"}, pause - 1e-6), pause, 1e-6);
    const double resume = run.at({"\"Canvas/pauseMenu\"", "Menu Off"});
    EXPECT_NEAR(resume - pause, 2.0, 0.02);
    EXPECT_NEAR(run.at({"\"Canvas/topUI\"", "true"}, resume), resume + 0.5, 0.02);
    EXPECT_NEAR(run.at({"\"Canvas/controllerButtons\"", "true"}, resume), resume + 0.5, 0.02);
    EXPECT_NEAR(run.at({"\"Canvas/BG\"", "false"}, resume), resume + 0.5, 0.02);
    EXPECT_NEAR(run.at({"\"Bus0/idleEngineSound\"", "\"value\":0.7"}, resume), resume + 0.5, 0.02);
}

TEST(DrivingControlsTest, NextLevelStoresTheLevelAndReloadsAfterFourSeconds) {
    for (const char* adsRemoved : {"0", "1"}) {
        SCOPED_TRACE(adsRemoved);
        DrivingScenario run(
            "wait 3.5\nteleport finish\nwait 10\nclick NextLevelButton\nwait 5\nquit\n",
            {"--pref", "SelectedLevel=5", "--pref", std::string("adsRemoved=") + adsRemoved});
        const double press = run.at({"\"pref\"", "\"SelectedLevel\",\"value\":6"});
        ASSERT_GT(press, 10.0);
        EXPECT_NEAR(run.at({"\"Canvas/loadingScreen\"", "true"}), press, 1e-6);
        const auto reload = run.with({"\"kind\":\"scene\"", "\"index\":2"});
        ASSERT_EQ(reload.size(), 2u);
        EXPECT_NEAR(DrivingScenario::gameTime(reload[1]) - press, 4.0, 0.05);
        EXPECT_EQ(run.count({"levelText", "\"LEVEL  7\""}), 1u);
    }
}

TEST(DrivingControlsTest, HomeLoadsTheMenuAndReplayTheSameLevel) {
    DrivingScenario home("wait 4\nclick PauseButton\nclick HomeButton\nwait 4.1\nquit\n",
                         {"--pref", "SelectedLevel=3"});
    EXPECT_EQ(home.count({"\"kind\":\"scene\"", "\"index\":1"}), 1u);
    DrivingScenario replay("wait 4\nclick PauseButton\nclick ReplayButton\nwait 4.1\nquit\n",
                           {"--pref", "SelectedLevel=3"});
    EXPECT_EQ(replay.count({"\"kind\":\"scene\"", "\"index\":2"}), 2u);
    EXPECT_EQ(replay.count({"levelText", "\"LEVEL  4\""}), 2u);
    EXPECT_EQ(replay.count({"hitsText", "\"100\""}), 2u);
}

TEST(DrivingControlsTest, SkipLevelGrantsTheNextLevelOnlyOnline) {
    // Level index 5, allowed 3 hits: three obstacles fail it.
    test::TempDir data;
    nlohmann::json levels = nlohmann::json::parse(std::ifstream(LevelCatalog::defaultPath()));
    levels["levels"][5]["hitsAllowed"] = 3;
    std::ofstream(data / "levels.json") << levels.dump();
    const std::string levelsFile = (data / "levels.json").string();
    const std::string fail =
        "ad nimbo ready Rewarded_Android yes\nwait 4\nteleport obstacle 0\nwait 3\n"
        "teleport obstacle 1\nwait 3\nteleport obstacle 2\nwait 3\n";
    DrivingScenario online(
        fail + "click SkipLevelButton\nad nimbo result finished\nframes 2\nquit\n",
        {"--pref", "SelectedLevel=5", "--pref", "UnlockLevel=5", "--levels-config", levelsFile});
    EXPECT_EQ(online.count({"\"pref\"", "\"RewardNumber\",\"value\":7"}), 1u);
    EXPECT_EQ(online.count({"\"pref\"", "\"UnlockLevel\",\"value\":6"}), 1u);
    EXPECT_EQ(online.count({"failedSkipLevelButton", "false"}), 1u);
    EXPECT_EQ(online.count({"failedNextLevelButton", "true"}), 1u);
    EXPECT_EQ(online.count({"Level5Finished"}), 0u);

    DrivingScenario offline(fail + "network offline\nclick SkipLevelButton\nframes 2\nquit\n",
                            {"--pref", "SelectedLevel=5", "--levels-config", levelsFile});
    EXPECT_EQ(offline.count({"RewardNumber"}), 0u);
    EXPECT_EQ(offline.count({"\"sdk\"", "\"op\":\"show\""}), 0u);
    EXPECT_EQ(offline.count({"\"Canvas/connectivityMenu\"", "true"}), 1u);
}

TEST(DrivingControlsTest, VolumesFollowTheSoundEffectsLevel) {
    struct Row {
        const char* object;
        const char* atFull;
    };
    const Row rows[] = {{"GameplaySoundController/horn", "0.5"},
                        {"GameplaySoundController/click", "0.5"},
                        {"GameplaySoundController/busStop", "0.6"},
                        {"GameplaySoundController/fail", "0.4"},
                        {"GameplaySoundController/win", "0.4"},
                        {"GameplaySoundController/brake", "0.3"},
                        {"GameplaySoundController/reversing", "0.2"},
                        {"Bus0/idleEngineSound", "0.7"},
                        {"Bus0/highRevsEngineSound", "0.7"},
                        {"Bus0/brakeSound", "1"},
                        {"Bus0/reversingSound", "0.2"},
                        {"Bus0/maxEngineSoundVolume", "0.7"},
                        {"VehicleSettings/maxWindSoundVolume", "1"},
                        {"BG Audio Source", "0.05"}};
    for (const char* level : {"1", "0"}) {
        SCOPED_TRACE(level);
        DrivingScenario run("frames 2\nquit\n", {"--pref", std::string("SFXVolume=") + level});
        for (const Row& row : rows) {
            const auto lines =
                run.with({"\"kind\":\"volume\"", std::string("\"") + row.object + "\""});
            ASSERT_FALSE(lines.empty()) << row.object;
            const bool music = std::string(row.object) == "BG Audio Source";
            const std::string want = level == std::string("1") || music ? row.atFull : "0";
            EXPECT_NE(lines.back().find("\"value\":" + want + "}"), std::string::npos)
                << lines.back();
        }
    }
}

TEST(DrivingControlsTest, PauseMenuSlidersFollowTheirRules) {
    DrivingScenario run(
        "wait 4\nclick PauseButton\nslide SFXSlider 0.5\nslide musicSlider 0.4\nframes 1\n"
        "click ResumeButton\nwait 1\nquit\n",
        {"--pref", "SelectedLevel=1"});
    const double slide = run.at({"\"pref\"", "\"SFXVolume\",\"value\":0.5"});
    ASSERT_GT(slide, 3.0);
    // Only the click changes at once, to 0.2 x S; the horn waits for the resume.
    EXPECT_NEAR(run.at({"GameplaySoundController/click\",\"value\":0.1}"}), slide, 1e-6);
    // The resume applies the effect volumes, then unmutes once more.
    EXPECT_EQ(run.with({"GameplaySoundController/horn\",\"value\":0.25}"}, slide).size(), 2u);
    EXPECT_GT(run.at({"GameplaySoundController/horn\",\"value\":0.25}"}), slide + 0.4);
    EXPECT_GT(run.at({"GameplaySoundController/click\",\"value\":0.25}"}), slide + 0.4);
    EXPECT_NEAR(run.at({"\"BG Audio Source\",\"value\":0.02"}),
                run.at({"\"MusicVolume\",\"value\":0.4"}), 1e-6);
}

TEST(DrivingControlsTest, HornAndReversingBeep) {
    DrivingScenario run(
        "wait 4\nclick EnableHorn\nframes 1\nclick EnableHorn\nframes 1\n"
        "drive -1 0 3\ndrive 1 0 0.5\nquit\n",
        {"--pref", "SelectedLevel=1"});
    EXPECT_EQ(run.count({"GameplaySoundController/horn", "\"op\":\"play\""}), 2u);
    const auto beeps = run.with({"\"sound\"", "GameplaySoundController/reversing"});
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_NE(beeps[0].find("\"play\""), std::string::npos);
    EXPECT_NE(beeps[1].find("\"stop\""), std::string::npos);
}

TEST(DrivingControlsTest, GoingOfflineShowsTheConnectivityMenuOnTheNextFrame) {
    DrivingScenario run(
        "wait 1\nnetwork offline\nframes 1\nclick ConnectivityOkButton\nframes 1\n"
        "quit\n");
    const auto shown = run.with({"\"Canvas/connectivityMenu\"", "true"});
    ASSERT_EQ(shown.size(), 2u);
    const auto hidden = run.with({"\"Canvas/connectivityMenu\"", "false"}, 0.5);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_NEAR(DrivingScenario::gameTime(shown[1]) - DrivingScenario::gameTime(hidden[0]),
                1.0 / 60, 1e-6);
}

}  // namespace
}  // namespace owl
