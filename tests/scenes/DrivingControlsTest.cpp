// The level run's controls and sounds, scripted: pause and resume, the scene changes, skipping
// a failed level, the volume table, the sliders, the horn, the reversing beep and going offline.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/LevelCatalog.h"
#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::DrivingRun;

// Every test here plays a text script of waits, clicks and slides to its end inside a DrivingRun,
// and only then questions the trace that the run recorded. Queries narrow that trace by chained
// where calls, and since(t) keeps the lines from t on, so that a line written during set-up cannot
// pass for the effect being tested. An effect due in the same frame as its cause is compared
// within 1e-6, while one that follows a timer gets a little more than a frame. Starting levels and
// volumes are handed in as stored preferences, so no test depends on what another run saved.
TEST(DrivingControlsTest, PauseThenResumeBringsTheHudBackHalfASecondLater) {
    const DrivingRun run("wait 12\nclick PauseButton\nwait 2\nclick ResumeButton\nwait 1\nquit\n");
    const auto active = run.trace.of("active");
    const auto idle = run.trace.of("volume").where("object", "Bus0/idleEngineSound");
    const double pause =
        active.where("object", "Canvas/pauseMenu").where("value", true).firstTime();
    // The script clicks only after 12 s, so an earlier time would mean that something else had
    // raised the menu. The later checks measure from this moment.
    ASSERT_GT(pause, 11.9);
    // The HUD is also hidden while the story lines play, so without since(pause) the first match
    // would be that earlier line.
    EXPECT_NEAR(
        active.where("object", "Canvas/topUI").where("value", false).since(pause).firstTime(),
        pause, 1e-6);
    EXPECT_NEAR(idle.where("value", 0).since(pause).firstTime(), pause, 1e-6);
    // The closing animation marks the resume click itself, because the HUD comes back only later.
    // The two clicks are 2 s apart, and 0.02 allows for one frame of about 0.017 s.
    const double resume = run.trace.of("anim")
                              .where("object", "Canvas/pauseMenu")
                              .where("state", "Menu Off")
                              .firstTime();
    EXPECT_NEAR(resume - pause, 2.0, 0.02);
    for (const auto& [object, value] :
         {std::pair{"Canvas/topUI", true}, std::pair{"Canvas/controllerButtons", true},
          std::pair{"Canvas/BG", false}})
        EXPECT_NEAR(active.where("object", object).where("value", value).since(resume).firstTime(),
                    resume + 0.5, 0.02)
            << object;
    // 0.7 is the idle engine's full level, the same figure as in the volume table further down, so
    // the sound must return to where it was before the pause.
    EXPECT_NEAR(idle.where("value", 0.7).since(resume).firstTime(), resume + 0.5, 0.02);
}

TEST(DrivingControlsTest, NextLevelStoresTheLevelAndReloadsAfterFourSeconds) {
    // The reload must take the same four seconds whether or not ads have been removed, so both
    // stored values run the same script.
    for (const char* adsRemoved : {"0", "1"}) {
        SCOPED_TRACE(adsRemoved);
        const DrivingRun run(
            "wait 3.5\nteleport finish\nwait 10\nclick NextLevelButton\nwait 5\nquit\n",
            {"--pref", "SelectedLevel=5", "--pref", std::string("adsRemoved=") + adsRemoved});
        // The run starts at stored level 5, and the write of 6 happens on the click, which makes
        // it the time mark for the loading screen and the reload.
        const double press =
            run.trace.of("pref").where("key", "SelectedLevel").where("value", 6).firstTime();
        ASSERT_GT(press, 10.0);
        EXPECT_NEAR(run.trace.of("active")
                        .where("object", "Canvas/loadingScreen")
                        .where("value", true)
                        .firstTime(),
                    press, 1e-6);
        const auto reload = run.trace.of("scene").where("index", 2);
        // The first line is the run's own start and the second is the reload. Stopping here on any
        // other count keeps timeOf(1) below meaningful.
        ASSERT_EQ(reload.count(), 2u);
        EXPECT_NEAR(reload.timeOf(1) - press, 4.0, 0.05);
        // Labels count from 1 while the stored level counts from 0, so a stored 6 reads as 7.
        // Seeing it once shows that the reloaded scene picked up the new level.
        EXPECT_EQ(run.trace.of("text")
                      .where("object", "Canvas/topUI/levelText")
                      .where("value", "LEVEL  7")
                      .count(),
                  1u);
    }
}

TEST(DrivingControlsTest, HomeLoadsTheMenuAndReplayTheSameLevel) {
    const DrivingRun home("wait 4\nclick PauseButton\nclick HomeButton\nwait 4.1\nquit\n",
                          {"--pref", "SelectedLevel=3"});
    // The last wait of 4.1 s is just longer than the four seconds that the next-level reload
    // takes, so a scene change with that delay still falls inside the run.
    EXPECT_EQ(home.trace.of("scene").where("index", 1).count(), 1u);
    const DrivingRun replay("wait 4\nclick PauseButton\nclick ReplayButton\nwait 4.1\nquit\n",
                            {"--pref", "SelectedLevel=3"});
    // One load is the start of the run and the other is the replay. The label and the full hits
    // gauge are likewise expected twice, once for each load, which shows that the replay keeps
    // level index 3 and starts its hits afresh.
    EXPECT_EQ(replay.trace.of("scene").where("index", 2).count(), 2u);
    const auto texts = replay.trace.of("text");
    EXPECT_EQ(texts.where("object", "Canvas/topUI/levelText").where("value", "LEVEL  4").count(),
              2u);
    EXPECT_EQ(texts.where("object", "Canvas/topUI/hitsText").where("value", "100").count(), 2u);
}

TEST(DrivingControlsTest, SkipLevelGrantsTheNextLevelOnlyOnline) {
    // Level index 5, allowed 3 hits: three obstacles fail it.
    test::TempDir data;
    // The change goes into a full copy of the shipped file, because the loader refuses a file that
    // does not list all fifteen levels.
    nlohmann::json levels = nlohmann::json::parse(std::ifstream(LevelCatalog::defaultPath()));
    levels["levels"][5]["hitsAllowed"] = 3;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // either run reads it.
    std::ofstream(data / "levels.json") << levels.dump();
    const std::string levelsFile = (data / "levels.json").string();
    const std::string fail =
        "ad nimbo ready Rewarded_Android yes\nwait 4\nteleport obstacle 0\nwait 3\n"
        "teleport obstacle 1\nwait 3\nteleport obstacle 2\nwait 3\n";
    // UnlockLevel starts at 5 so that the write of 6 is a real step up. The reward depends on the
    // ad's finished result, which the script delivers after the click.
    const DrivingRun online(
        fail + "click SkipLevelButton\nad nimbo result finished\nframes 2\nquit\n",
        {"--pref", "SelectedLevel=5", "--pref", "UnlockLevel=5", "--levels-config", levelsFile});
    const auto prefs = online.trace.of("pref");
    EXPECT_EQ(prefs.where("key", "RewardNumber").where("value", 7).count(), 1u);
    EXPECT_EQ(prefs.where("key", "UnlockLevel").where("value", 6).count(), 1u);
    const auto active = online.trace.of("active");
    EXPECT_EQ(active.where("object", "Canvas/failMenu/failedSkipLevelButton")
                  .where("value", false)
                  .count(),
              1u);
    EXPECT_EQ(active.where("object", "Canvas/failMenu/failedNextLevelButton")
                  .where("value", true)
                  .count(),
              1u);
    // Skipping opens the next level without marking this one as finished, unlike a win, which
    // stores this key.
    EXPECT_TRUE(prefs.where("key", "Level5Finished").empty());

    // The network drops only after the level has failed, so this run follows the online one up to
    // the fail menu. The click must then neither show an ad nor store a reward.
    const DrivingRun offline(fail + "network offline\nclick SkipLevelButton\nframes 2\nquit\n",
                             {"--pref", "SelectedLevel=5", "--levels-config", levelsFile});
    EXPECT_TRUE(offline.trace.of("pref").where("key", "RewardNumber").empty());
    EXPECT_TRUE(offline.trace.of("sdk").where("op", "show").empty());
    EXPECT_EQ(offline.trace.of("active")
                  .where("object", "Canvas/connectivityMenu")
                  .where("value", true)
                  .count(),
              1u);
}

TEST(DrivingControlsTest, VolumesFollowTheSoundEffectsLevel) {
    // atFull is the volume expected with the effects level at 1. At level 0 every row but the
    // music must drop to 0.
    struct Row {
        const char* object;
        double atFull;
    };
    const Row rows[] = {{"GameplaySoundController/horn", 0.5},
                        {"GameplaySoundController/click", 0.5},
                        {"GameplaySoundController/busStop", 0.6},
                        {"GameplaySoundController/fail", 0.4},
                        {"GameplaySoundController/win", 0.4},
                        {"GameplaySoundController/brake", 0.3},
                        {"GameplaySoundController/reversing", 0.2},
                        {"Bus0/idleEngineSound", 0.7},
                        {"Bus0/highRevsEngineSound", 0.7},
                        {"Bus0/brakeSound", 1},
                        {"Bus0/reversingSound", 0.2},
                        {"Bus0/maxEngineSoundVolume", 0.7},
                        {"VehicleSettings/maxWindSoundVolume", 1},
                        {"BG Audio Source", 0.05}};
    for (const char* level : {"1", "0"}) {
        SCOPED_TRACE(level);
        const DrivingRun run("frames 2\nquit\n", {"--pref", std::string("SFXVolume=") + level});
        for (const Row& row : rows) {
            const auto lines = run.trace.of("volume").where("object", row.object);
            ASSERT_FALSE(lines.empty()) << row.object;
            // The music has its own setting: with the effects at 0 the horn is expected at 0.0,
            // but the music stays at 0.05.
            const bool music = std::string(row.object) == "BG Audio Source";
            const double want = level == std::string("1") || music ? row.atFull : 0.0;
            // A volume may be written more than once during set-up, so the last line is the one
            // that counts.
            EXPECT_TRUE(test::sameValue(lines.last()["value"], want)) << lines.last();
        }
    }
}

TEST(DrivingControlsTest, PauseMenuSlidersFollowTheirRules) {
    const DrivingRun run(
        "wait 4\nclick PauseButton\nslide SFXSlider 0.5\nslide musicSlider 0.4\nframes 1\n"
        "click ResumeButton\nwait 1\nquit\n",
        {"--pref", "SelectedLevel=1"});
    const auto prefs = run.trace.of("pref");
    // The slider stores its value as it moves, so this write gives the time from which the volume
    // changes are judged.
    const double slide = prefs.where("key", "SFXVolume").where("value", 0.5).firstTime();
    ASSERT_GT(slide, 3.0);
    const auto volumes = run.trace.of("volume");
    const auto click = volumes.where("object", "GameplaySoundController/click");
    const auto horn = volumes.where("object", "GameplaySoundController/horn");
    // Only the click changes at once, to 0.2 x S; the horn waits for the resume.
    EXPECT_NEAR(click.where("value", 0.1).firstTime(), slide, 1e-6);
    // The resume applies the effect volumes, then unmutes once more.
    EXPECT_EQ(horn.where("value", 0.25).since(slide).count(), 2u);
    // The horn's full 0.5 times the new level 0.5 gives 0.25. The resume is clicked one frame
    // after the sliders and takes half a second, so a change before slide + 0.4 would have come
    // from the slider itself.
    EXPECT_GT(horn.where("value", 0.25).firstTime(), slide + 0.4);
    EXPECT_GT(click.where("value", 0.25).firstTime(), slide + 0.4);
    // The music follows its slider at once: its full 0.05 times 0.4 is 0.02.
    EXPECT_NEAR(volumes.where("object", "BG Audio Source").where("value", 0.02).firstTime(),
                prefs.where("key", "MusicVolume").where("value", 0.4).firstTime(), 1e-6);
}

TEST(DrivingControlsTest, HornAndReversingBeep) {
    const DrivingRun run(
        "wait 4\nclick EnableHorn\nframes 1\nclick EnableHorn\nframes 1\n"
        "drive -1 0 3\ndrive 1 0 0.5\nquit\n",
        {"--pref", "SelectedLevel=1"});
    const auto sounds = run.trace.of("sound");
    // Each of the two clicks must start the horn once.
    EXPECT_EQ(sounds.where("object", "GameplaySoundController/horn").where("op", "play").count(),
              2u);
    const auto beeps = sounds.where("object", "GameplaySoundController/reversing");
    // The whole list is compared, so the beep may start only once during the long reverse and must
    // stop once the bus drives forward.
    EXPECT_EQ(beeps.values("op"), (std::vector<test::Json>{"play", "stop"}));
}

TEST(DrivingControlsTest, GoingOfflineShowsTheConnectivityMenuOnTheNextFrame) {
    const DrivingRun run(
        "wait 1\nnetwork offline\nframes 1\nclick ConnectivityOkButton\nframes 1\n"
        "quit\n");
    const auto menu = run.trace.of("active").where("object", "Canvas/connectivityMenu");
    const auto shown = menu.where("value", true);
    // The menu appears once for the lost network and again after OK is clicked, because the
    // network is still offline.
    ASSERT_EQ(shown.count(), 2u);
    // Lines before 0.5 s belong to the scene's start. The network goes at 1 s, so the one hide
    // left is the click on OK.
    const auto hidden = menu.where("value", false).since(0.5);
    ASSERT_EQ(hidden.count(), 1u);
    // One sixtieth of a second is a single frame: OK does hide the menu, and the next frame brings
    // it back.
    EXPECT_NEAR(shown.timeOf(1) - hidden.timeOf(0), 1.0 / 60, 1e-6);
}

}  // namespace
}  // namespace owl
