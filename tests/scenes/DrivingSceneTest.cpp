// The driving scene end to end: set-up, story lines, hits and failure, checkpoints and respawn,
// the finish and its cinematic, run controls, scene changes and sounds, each a script run
// headless with its trace checked.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/LevelCatalog.h"
#include "support/AlteredStore.h"
#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::DrivingRun;

// Whole level runs are played from scripts, with the bus teleported to obstacles, checkpoints and
// the finish instead of being driven there. Each test picks one moment out of the trace, such as a
// hit, a click or the entry into the finish, and measures the later events from it. Counts matter
// as much as times, since several scripts repeat an action that may take effect only once. The
// constant is one step at 60 frames a second, and it is also the time stamp of the first frame, so
// whatever the scene sets up at once is expected at kFrame.
constexpr double kFrame = 1.0 / 60.0;

TEST(DrivingSceneTest, FirstLevelOnAFreshProfileTellsItsStoryThenShowsTheHud) {
    const DrivingRun run("wait 12\nquit\n");
    const auto texts = run.trace.of("text");
    const auto active = run.trace.of("active");
    EXPECT_NEAR(
        texts.where("object", "Canvas/topUI/levelText").where("value", "LEVEL  1").firstTime(),
        kFrame, 1e-6);
    EXPECT_NEAR(texts.where("object", "Canvas/topUI/hitsText").where("value", "100").firstTime(),
                kFrame, 1e-6);
    const auto story = texts.where("object", "Canvas/storyPanel/storyText");
    // The three lines start at 0, 4 and 8 s after the first frame, and the last stays for 3 s,
    // which is why the HUD is due at 11 s.
    ASSERT_EQ(story.count(), 3u);
    // Only the openings are compared, so the rest of each line can be reworded without touching
    // this test.
    const char* openings[] = {"The World is sleeping but this city is awake.",
                              "The chief of city's public transport",
                              "The night shift begins at the depot"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(story[i]["value"].get<std::string>().starts_with(openings[i])) << story[i];
    EXPECT_NEAR(story.timeOf(1), 4 + kFrame, 1e-6);
    EXPECT_NEAR(story.timeOf(2), 8 + kFrame, 1e-6);
    // The HUD is hidden in the first frame and shown 11 s later, so both lines are needed to prove
    // that the story had the screen to itself.
    EXPECT_NEAR(active.where("object", "Canvas/topUI").where("value", false).firstTime(), kFrame,
                1e-6);
    EXPECT_NEAR(active.where("object", "Canvas/topUI").where("value", true).firstTime(),
                11 + kFrame, 1e-6);
    EXPECT_NEAR(active.where("object", "Canvas/controllerButtons").where("value", true).firstTime(),
                11 + kFrame, 1e-6);
    EXPECT_NEAR(active.where("object", "Canvas/storyPanel").where("value", false).firstTime(),
                11 + kFrame, 1e-6);
    // Hiding the rain would leave a line in the trace, so finding none means that the first level
    // leaves it as it is.
    EXPECT_TRUE(run.trace.all().where("object", "rainEffect").empty());
}

TEST(DrivingSceneTest, LevelRulesFollowTheStoredLevel) {
    // The level number is stored as the chosen bus too, so one case tests both limits: 14 plays
    // the fifteenth level but takes Bus2, the last of three, and -4 falls back to the first level
    // and Bus0.
    struct Case {
        int level;
        const char* label;
        bool rainHidden;
        bool lastLevel;
        const char* bus;  // the stored bus number clamped to the three buses
    };
    for (const Case& c :
         {Case{1, "LEVEL  2", true, false, "Bus1"}, Case{2, "LEVEL  3", false, false, "Bus2"},
          Case{14, "LEVEL  15", false, true, "Bus2"},
          // An altered store: past the list plays the last level, below it the first.
          Case{99, "LEVEL  15", false, true, "Bus2"}, Case{-4, "LEVEL  1", false, false, "Bus0"}}) {
        SCOPED_TRACE(c.level);
        // Written into the store: the altered values are past what --pref takes.
        const test::OwlrouteRun run(
            "wait 4\nquit\n", test::drivingSceneArgs(), 0,
            test::alteredStore({{"SelectedLevel", c.level}, {"SelectedBus", c.level}}));
        EXPECT_EQ(run.trace.of("text")
                      .where("object", "Canvas/topUI/levelText")
                      .where("value", c.label)
                      .count(),
                  1u);
        // Objects that should stay visible are expected to have no hiding line at all, so their
        // count is 0.
        const auto hidden = run.trace.of("active").where("value", false);
        EXPECT_EQ(hidden.where("object", "rainEffect").count(), c.rainHidden ? 1u : 0u);
        EXPECT_EQ(hidden.where("object", "rainParticles").count(), c.rainHidden ? 1u : 0u);
        // The last level has nothing after it, so the next-level button of the win menu and the
        // skip button of the fail menu must both go.
        EXPECT_EQ(hidden.where("object", "Canvas/winMenu/nextLevelButton").count(),
                  c.lastLevel ? 1u : 0u);
        EXPECT_EQ(hidden.where("object", "Canvas/failMenu/failedSkipLevelButton").count(),
                  c.lastLevel ? 1u : 0u);
        // The scene must create exactly one bus, whatever number was stored.
        const auto buses = run.trace.of("create").startingWith("template", "Bus");
        ASSERT_EQ(buses.count(), 1u);
        EXPECT_EQ(buses.first()["template"], c.bus);
    }
}

TEST(DrivingSceneTest, TheLastAllowedHitFailsTheLevel) {
    // Level index 2, allowed 3 hits.
    test::TempDir data;
    nlohmann::json levels = nlohmann::json::parse(std::ifstream(LevelCatalog::defaultPath()));
    levels["levels"][2]["hitsAllowed"] = 3;
    std::ofstream(data / "levels.json") << levels.dump();
    // The fourth teleport comes 1 s after the last allowed hit, in the gap before the fail menu
    // appears at 1.5 s. It must not count as another hit or bring up the menu a second time.
    const DrivingRun run(
        "ad nimbo ready default yes\nad nimbo ready Interstitial_Android yes\nwait 4\n"
        "teleport obstacle 0\nwait 3\nteleport obstacle 1\nwait 3\nteleport obstacle 2\nwait 1\n"
        "teleport obstacle 0\nwait 3\nquit\n",
        {"--pref", "SelectedLevel=2", "--levels-config", (data / "levels.json").string()});
    const auto gauge = run.trace.of("text").where("object", "Canvas/topUI/hitsText");
    ASSERT_EQ(gauge.count(), 4u);
    // The gauge shows the share of hits left, rounded: 3 of 3 is 100, 2 of 3 is 67, 1 of 3 is 33,
    // then 0. The first value is written at set-up, so three hits make four lines.
    EXPECT_EQ(gauge.values("value"), (std::vector<test::Json>{"100", "67", "33", "0"}));
    const double lastHit = gauge.timeOf(3);
    const auto failMenu = run.trace.all().where("object", "Canvas/failMenu");
    const auto failShown = failMenu.where("kind", "active").where("value", true);
    const double shown = failShown.firstTime();
    // The menu waits a second and a half after the hit, and its animation and the fail sound then
    // start in the same frame as the menu.
    EXPECT_NEAR(shown - lastHit, 1.5, 0.05);
    EXPECT_NEAR(failMenu.where("kind", "anim").where("state", "Menu On").firstTime(), shown, 1e-6);
    const auto sounds = run.trace.of("sound");
    EXPECT_NEAR(
        sounds.where("object", "GameplaySoundController/fail").where("op", "play").firstTime(),
        shown, 1e-6);
    // The bus and its effects fall silent at the hit; the fail sound keeps its level.
    EXPECT_NEAR(run.trace.of("volume")
                    .where("object", "GameplaySoundController/horn")
                    .where("value", 0)
                    .since(lastHit)
                    .firstTime(),
                lastHit, 1e-6);
    const auto sdk = run.trace.of("sdk");
    // Two ad placements are ready, but a failed level may show only one of them.
    EXPECT_EQ(sdk.where("network", "nimbo").where("op", "show").count(), 1u);
    const auto banners = sdk.where("op", "bannerShow");
    ASSERT_EQ(banners.count(), 1u);
    // The banner follows the menu by 0.7 s, the same delay as after a win.
    EXPECT_NEAR(banners.firstTime() - shown, 0.7, 0.02);
    EXPECT_EQ(failShown.count(), 1u);
}

TEST(DrivingSceneTest, ACheckpointMovesTheRespawnPointOnceAndRespawnReturnsThere) {
    const DrivingRun run(
        "wait 11.5\nteleport checkpoint 0\nwait 2\nteleport checkpoint 0\nwait 2\n"
        "click RespawnBus\nwait 1\nquit\n");
    // This is where the first checkpoint of level index 0 puts the respawn point, so moving that
    // checkpoint in the level file changes this value.
    const test::Json respawnPoint = {83.5, 0, 200};
    const auto moves = run.trace.of("move").where("object", "levels0/Reset Point");
    // The script enters the same checkpoint twice, and the second visit must leave the respawn
    // point alone.
    ASSERT_EQ(moves.count(), 1u);
    EXPECT_TRUE(test::sameValue(moves.first()["position"], respawnPoint)) << moves.first();
    const auto overlay = run.trace.of("active").where("object", "Canvas/blackOverlay");
    const double press = overlay.where("value", true).firstTime();
    // The waits before the click add up to 15.5 s, so an earlier overlay would not come from the
    // respawn button.
    ASSERT_GT(press, 15.0);
    // Moves from before the click are left out, so the first one remaining is the respawn itself.
    const auto busMoves = run.trace.of("move").where("object", "Bus0").since(press);
    ASSERT_FALSE(busMoves.empty());
    // The bus jumps in the same frame in which the overlay comes up, half a second before the
    // overlay is taken away.
    EXPECT_NEAR(busMoves.firstTime(), press, 1e-6);
    EXPECT_TRUE(test::sameValue(busMoves.first()["position"], respawnPoint)) << busMoves.first();
    EXPECT_NEAR(overlay.where("value", false).since(press).firstTime(), press + 0.5, 0.02);
    // Ten fade steps, then opaque.
    EXPECT_EQ(run.trace.of("color").where("object", "Canvas/blackOverlay").count(), 11u);
}

TEST(DrivingSceneTest, FinishingStoresProgressAndPlaysTheCinematic) {
    // The last two numbers are the passengers who get on and off in the cinematic: three board at
    // index 0, two leave at index 1, and index 2 has neither.
    struct Case {
        int level;
        std::size_t boarding, alighting;
    };
    for (const Case& c : {Case{0, 3, 0}, Case{1, 0, 2}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.level);
        // The finish is entered after the 11 s of story. The closing 11 s leave room for the win
        // menu at about 8.5 s and its banner 0.7 s later.
        const DrivingRun run(
            "ad nimbo ready default yes\nad nimbo ready Interstitial_Android yes\nwait "
            "11.5\nteleport finish\nwait 11\nquit\n",
            {"--pref", "SelectedLevel=" + std::to_string(c.level)});
        const std::string level = std::to_string(c.level);
        const auto prefs = run.trace.of("pref");
        const auto finished = prefs.where("key", "Level" + level + "Finished");
        // The progress is stored on entering the finish, so this write serves as the zero point
        // for the whole cinematic.
        const double entry = finished.where("value", 1).firstTime();
        ASSERT_GT(entry, 11.0);
        // The parked bus overlaps the finish again: the level is still won once.
        EXPECT_EQ(finished.count(), 1u);
        // A fresh profile has only level index 0 unlocked: any finish raises it to 1.
        const auto unlocks = prefs.where("key", "UnlockLevel");
        EXPECT_EQ(unlocks.count(), 1u);
        EXPECT_NEAR(unlocks.where("value", 1).firstTime(), entry, 1e-6);
        const double win = run.trace.of("active")
                               .where("object", "Canvas/winMenu")
                               .where("value", true)
                               .firstTime();
        EXPECT_NEAR(win - entry, 8.5, 0.1);
        const auto plays = run.trace.of("sound").where("op", "play");
        EXPECT_NEAR(plays.where("object", "GameplaySoundController/busStop").firstTime() - entry,
                    1.0, 0.02);
        EXPECT_NEAR(
            run.trace.of("active").where("object", "CMBrain").where("value", true).firstTime() -
                entry,
            1.0, 0.02);
        // The prefix matches each waiting passenger of this level's stop, and counting the walk
        // states gives the number who board.
        EXPECT_EQ(run.trace.of("anim")
                      .startingWith("object", "levels" + level + "/busStop/waitingGroup/passenger")
                      .where("state", "walk")
                      .count(),
                  c.boarding);
        const auto drops = run.trace.of("create").startingWith("template", "dropOffPassengers");
        ASSERT_EQ(drops.count(), c.alighting);
        // The times exist only when two passengers were created. They leave at about 6.5 and 7.5 s
        // after the entry, before the win menu at 8.5 s, and both must be removed again before the
        // run ends.
        if (c.alighting == 2) {
            EXPECT_NEAR(drops.timeOf(0) - entry, 6.5, 0.1);
            EXPECT_NEAR(drops.timeOf(1) - drops.timeOf(0), 1.0, 0.02);
            EXPECT_EQ(run.trace.of("destroy").startingWith("object", "dropOffPassengers").count(),
                      2u);
        }
        const auto sdk = run.trace.of("sdk");
        EXPECT_EQ(sdk.where("network", "nimbo").where("op", "show").count(), 1u);
        EXPECT_NEAR(sdk.where("op", "bannerShow").firstTime() - win, 0.7, 0.02);
        // The win sound starts together with the menu at its full level of 0.4, so the silencing
        // of other sounds must not reach it.
        EXPECT_NEAR(
            plays.where("object", "GameplaySoundController/win").where("volume", 0.4).firstTime(),
            win, 1e-6);
    }
}

}  // namespace
}  // namespace owl
