// The driving scene end to end: set-up, story lines, hits and failure, checkpoints and respawn,
// the finish and its cinematic, run controls, scene changes and sounds, each a script run
// headless with its trace checked.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/LevelCatalog.h"
#include "support/DrivingScenario.h"

namespace owl {
namespace {

using test::DrivingScenario;

constexpr double kFrame = 1.0 / 60.0;

TEST(DrivingSceneTest, FirstLevelOnAFreshProfileTellsItsStoryThenShowsTheHud) {
    DrivingScenario run("wait 12\nquit\n");
    EXPECT_NEAR(run.at({"levelText", "\"LEVEL  1\""}), kFrame, 1e-6);
    EXPECT_NEAR(run.at({"hitsText", "\"value\":\"100\""}), kFrame, 1e-6);
    const auto story = run.with({"\"text\"", "storyText"});
    ASSERT_EQ(story.size(), 3u);
    EXPECT_NE(story[0].find("The World is sleeping but this city is awake."), std::string::npos);
    EXPECT_NE(story[1].find("The chief of city's public transport"), std::string::npos);
    EXPECT_NE(story[2].find("The night shift begins at the depot"), std::string::npos);
    EXPECT_NEAR(DrivingScenario::gameTime(story[1]), 4 + kFrame, 1e-6);
    EXPECT_NEAR(DrivingScenario::gameTime(story[2]), 8 + kFrame, 1e-6);
    EXPECT_NEAR(run.at({"\"Canvas/topUI\"", "\"value\":false"}), kFrame, 1e-6);
    EXPECT_NEAR(run.at({"\"Canvas/topUI\"", "\"value\":true"}), 11 + kFrame, 1e-6);
    EXPECT_NEAR(run.at({"\"Canvas/controllerButtons\"", "\"value\":true"}), 11 + kFrame, 1e-6);
    EXPECT_NEAR(run.at({"\"Canvas/storyPanel\"", "\"value\":false"}), 11 + kFrame, 1e-6);
    EXPECT_EQ(run.count({"\"object\":\"rainEffect\""}), 0u);
}

TEST(DrivingSceneTest, LevelRulesFollowTheStoredLevel) {
    struct Case {
        int level;
        const char* label;
        bool rainHidden;
        bool lastLevel;
    };
    for (const Case& c :
         {Case{1, "\"LEVEL  2\"", true, false}, Case{2, "\"LEVEL  3\"", false, false},
          Case{14, "\"LEVEL  15\"", false, true},
          // An altered store: past the list plays the last level, below it the first.
          Case{99, "\"LEVEL  15\"", false, true}, Case{-4, "\"LEVEL  1\"", false, false}}) {
        SCOPED_TRACE(c.level);
        DrivingScenario run("wait 4\nquit\n", {"--pref", "SelectedLevel=" + std::to_string(c.level),
                                               "--pref", "SelectedBus=" + std::to_string(c.level)});
        EXPECT_EQ(run.count({"levelText", c.label}), 1u);
        EXPECT_EQ(run.count({"\"rainEffect\"", "false"}), c.rainHidden ? 1u : 0u);
        EXPECT_EQ(run.count({"\"rainParticles\"", "false"}), c.rainHidden ? 1u : 0u);
        EXPECT_EQ(run.count({"winMenu/nextLevelButton", "false"}), c.lastLevel ? 1u : 0u);
        EXPECT_EQ(run.count({"failMenu/failedSkipLevelButton", "false"}), c.lastLevel ? 1u : 0u);
        EXPECT_EQ(run.count({"\"kind\":\"create\"", "\"template\":\"Bus"}), 1u);
    }
}

TEST(DrivingSceneTest, TheLastAllowedHitFailsTheLevel) {
    // Level index 2, allowed 3 hits.
    test::TempDir data;
    nlohmann::json levels = nlohmann::json::parse(std::ifstream(LevelCatalog::defaultPath()));
    levels["levels"][2]["hitsAllowed"] = 3;
    std::ofstream(data / "levels.json") << levels.dump();
    DrivingScenario run(
        "ad nimbo ready default yes\nad nimbo ready Interstitial_Android yes\nwait 4\n"
        "teleport obstacle 0\nwait 3\nteleport obstacle 1\nwait 3\nteleport obstacle 2\nwait 1\n"
        "teleport obstacle 0\nwait 3\nquit\n",
        {"--pref", "SelectedLevel=2", "--levels-config", (data / "levels.json").string()});
    const auto gauge = run.with({"\"text\"", "hitsText"});
    ASSERT_EQ(gauge.size(), 4u);
    EXPECT_NE(gauge[1].find("\"67\""), std::string::npos);
    EXPECT_NE(gauge[2].find("\"33\""), std::string::npos);
    EXPECT_NE(gauge[3].find("\"0\""), std::string::npos);
    const double lastHit = DrivingScenario::gameTime(gauge[3]);
    const double failMenu = run.at({"\"Canvas/failMenu\"", "\"value\":true"});
    EXPECT_NEAR(failMenu - lastHit, 1.5, 0.05);
    EXPECT_NEAR(run.at({"\"Canvas/failMenu\"", "Menu On"}), failMenu, 1e-6);
    EXPECT_NEAR(run.at({"GameplaySoundController/fail", "\"play\""}), failMenu, 1e-6);
    // The bus and its effects fall silent at the hit; the fail sound keeps its level.
    EXPECT_NEAR(
        run.at({"\"volume\"", "GameplaySoundController/horn", "\"value\":0"}, lastHit - 1e-6),
        lastHit, 1e-6);
    EXPECT_EQ(run.count({"\"sdk\"", "\"nimbo\"", "\"op\":\"show\""}), 1u);
    const auto banners = run.with({"\"op\":\"bannerShow\""});
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_NEAR(DrivingScenario::gameTime(banners[0]) - failMenu, 0.7, 0.02);
    EXPECT_EQ(run.count({"\"Canvas/failMenu\"", "\"value\":true"}), 1u);
}

TEST(DrivingSceneTest, ACheckpointMovesTheRespawnPointOnceAndRespawnReturnsThere) {
    DrivingScenario run(
        "wait 11.5\nteleport checkpoint 0\nwait 2\nteleport checkpoint 0\nwait 2\n"
        "click RespawnBus\nwait 1\nquit\n");
    const auto moves = run.with({"\"move\"", "levels0/Reset Point"});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NE(moves[0].find("\"position\":[83.5,0,200]"), std::string::npos) << moves[0];
    const double press = run.at({"\"Canvas/blackOverlay\"", "\"value\":true"});
    ASSERT_GT(press, 15.0);
    const auto busMoves = run.with({"\"move\"", "\"object\":\"Bus0\""}, press - 1e-6);
    ASSERT_FALSE(busMoves.empty());
    EXPECT_NEAR(DrivingScenario::gameTime(busMoves[0]), press, 1e-6);
    EXPECT_NE(busMoves[0].find("\"position\":[83.5,0,200]"), std::string::npos) << busMoves[0];
    EXPECT_NEAR(run.at({"\"Canvas/blackOverlay\"", "\"value\":false"}, press), press + 0.5, 0.02);
    EXPECT_EQ(run.count({"\"color\"", "blackOverlay"}), 11u);  // ten fade steps, then opaque
}

TEST(DrivingSceneTest, FinishingStoresProgressAndPlaysTheCinematic) {
    struct Case {
        int level;
        std::size_t boarding, alighting;
    };
    for (const Case& c : {Case{0, 3, 0}, Case{1, 0, 2}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.level);
        DrivingScenario run(
            "ad nimbo ready default yes\nad nimbo ready Interstitial_Android yes\nwait "
            "11.5\nteleport finish\nwait 11\nquit\n",
            {"--pref", "SelectedLevel=" + std::to_string(c.level)});
        const std::string finishedKey = "\"Level" + std::to_string(c.level) + "Finished\"";
        const double entry = run.at({"\"pref\"", finishedKey, "\"value\":1"});
        ASSERT_GT(entry, 11.0);
        // The parked bus overlaps the finish again: the level is still won once.
        EXPECT_EQ(run.count({"\"pref\"", finishedKey}), 1u);
        // A fresh profile has only level index 0 unlocked: any finish raises it to 1.
        EXPECT_EQ(run.count({"\"pref\"", "\"UnlockLevel\""}), 1u);
        EXPECT_NEAR(run.at({"\"UnlockLevel\",\"value\":1"}), entry, 1e-6);
        const double win = run.at({"\"Canvas/winMenu\"", "\"value\":true"});
        EXPECT_NEAR(win - entry, 8.5, 0.1);
        EXPECT_NEAR(run.at({"GameplaySoundController/busStop", "\"play\""}) - entry, 1.0, 0.02);
        EXPECT_NEAR(run.at({"\"CMBrain\"", "true"}) - entry, 1.0, 0.02);
        EXPECT_EQ(run.count({"\"anim\"", "waitingGroup/passenger", "walk"}), c.boarding);
        const auto drops = run.with({"\"create\"", "\"template\":\"dropOffPassengers"});
        ASSERT_EQ(drops.size(), c.alighting);
        if (c.alighting == 2) {
            EXPECT_NEAR(DrivingScenario::gameTime(drops[0]) - entry, 6.5, 0.1);
            EXPECT_NEAR(DrivingScenario::gameTime(drops[1]) - DrivingScenario::gameTime(drops[0]),
                        1.0, 0.02);
            EXPECT_EQ(run.count({"\"destroy\"", "dropOffPassengers"}), 2u);
        }
        EXPECT_EQ(run.count({"\"sdk\"", "\"nimbo\"", "\"op\":\"show\""}), 1u);
        EXPECT_NEAR(run.at({"\"op\":\"bannerShow\""}) - win, 0.7, 0.02);
        EXPECT_NEAR(run.at({"GameplaySoundController/win", "\"play\",\"volume\":0.4"}), win, 1e-6);
    }
}

}  // namespace
}  // namespace owl
