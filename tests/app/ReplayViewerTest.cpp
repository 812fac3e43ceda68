// A replay watched from the game's menus: the win menu's WATCH AGAIN plays the run just won and
// comes back to the win menu, a level card's best run plays that run, and neither touches the
// player's store or replays folder; a best run that cannot be read is a line on the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessPlatform.h"
#include "app/ReplayFile.h"
#include "app/ReplayStartup.h"
#include "app/ReplayViewer.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "scenes/BusCatalog.h"
#include "scenes/BusTemplates.h"
#include "scenes/CityPlan.h"
#include "scenes/LevelCatalog.h"
#include "shell/GameServices.h"
#include "support/OwlrouteRun.h"

namespace owl::test {
namespace {

namespace fs = std::filesystem;

ReplayViewer::GameData shippedData() {
    ReplayViewer::GameData data;
    data.ads = AdsConfig::load(AdsConfig::defaultPath()).config;
    data.ui = UiLayoutFile::load(UiLayoutFile::defaultPath()).layout;
    data.levels = std::make_shared<const LevelCatalog>(
        LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath()).catalog);
    data.dataDigest = gameDataDigest(RunOptions{});
    useBusCatalog(BusCatalog::load(BusCatalog::defaultPath()).catalog);
    return data;
}

// The autopilot wins level 1 at about 55.6 s of the driving scene.
constexpr const char* kWinThenWatch = R"(autopilot on
wait 58
click WatchAgainButton
wait 1
click HomeButton
wait 1
quit
)";

TEST(ReplayViewer, WatchAgainPlaysTheRunJustWonAndComesBackToTheWinMenu) {
    const OwlrouteRun run(kWinThenWatch, {"--scene", "2", "--ads", "scripted"});
    // The playback kept to the run: it would have said so on stderr.
    EXPECT_EQ(run.err(), "");
    const auto logs = run.trace.of("log").values("text");
    ASSERT_GE(logs.size(), 2u);
    EXPECT_EQ(run.trace.of("log").where("text", "watching the replay of level 1").count(), 1u);
    EXPECT_EQ(run.trace.of("log").where("text", "back from the replay of level 1").count(), 1u);
    // The win menu stayed up through the playback, and its HOME still leads to the menu.
    const auto shown = run.trace.of("active").where("object", "Canvas/winMenu").values("value");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), true);
    EXPECT_EQ(
        run.trace.of("active").where("object", "Canvas/loadingScreen").where("value", true).count(),
        1u);
    // Between two frames of the game: it stood still meanwhile.
    EXPECT_EQ(run.trace.of("log").where("text", "watching the replay of level 1").last()["frame"],
              run.trace.of("log").where("text", "back from the replay of level 1").last()["frame"]);
    // The run's own replay holds the level run only, as ever.
    const ReplayFile::Loaded last =
        ReplayFile::load(fs::path(run.profile()) / "replays" / "level-01-last-1.owlreplay");
    ASSERT_EQ(last.error, "");
    EXPECT_EQ(last.replay.level.outcome, LevelOutcome::Finished);
}

TEST(ReplayViewer, PlaysABestRunWithoutTouchingTheProfile) {
    const OwlrouteRun first("", {"--scene", "2", "--autopilot"});
    const fs::path profile = first.profile();
    const ReplayFile::Loaded best =
        ReplayFile::load(profile / "replays" / "level-01-best.owlreplay");
    ASSERT_EQ(best.error, "");
    const auto before = folderSnapshot(profile);

    auto game = std::make_unique<Engine>(EngineConfig{});
    registerGameServices(*game, {});
    std::ostringstream err;
    ReplayViewer viewer(*game, shippedData(), profile / "replays", nullptr, false, err);
    HeadlessPlatform headless;
    std::string refused;
    EXPECT_TRUE(viewer.play(best.replay, headless, refused)) << refused;
    // Every frame played and the bus ended where the recorded run left it.
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(folderSnapshot(profile), before);
}

TEST(ReplayViewer, ABestRunThatCannotBeReadIsALineOnTheLevelsPanel) {
    // A damaged best run of level 1: the card's button says so and the panel stays.
    const auto damaged = [](const fs::path& profile) {
        fs::create_directories(profile / "replays");
        std::ofstream(profile / "replays" / "level-01-best.owlreplay") << "not a replay";
    };
    const OwlrouteRun run(
        "wait 3.1\nclick SelectLevelButton\nwait 1\nclick WatchBestRunButton 0\nwait 0.1\n"
        "click WatchBestRunButton 1\nwait 0.5\nquit\n",
        {"--pref", "Level0Finished=1", "--pref", "Level1Finished=1", "--pref", "UnlockLevel=2"}, 0,
        damaged);
    EXPECT_EQ(run.trace.of("text").where("object", "levelsMenu/bestRunText").values("value"),
              (std::vector<Json>{
                  "THIS RUN CANNOT BE PLAYED: THE REPLAY FILE IS DAMAGED OR FROM ANOTHER VERSION",
                  "NO BEST RUN OF THIS LEVEL IS KEPT"}));
    EXPECT_NE(run.err().find("level-01-best.owlreplay"), std::string::npos) << run.err();
    EXPECT_EQ(run.trace.of("log").where("text", "watching the replay of level 1").count(), 0u);
}

}  // namespace
}  // namespace owl::test
