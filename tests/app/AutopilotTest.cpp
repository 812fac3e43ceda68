// The autopilot as a player stand-in: it finishes every level within its allowance, plays a
// fresh profile through the menus and all fifteen levels, and drives when a script asks it to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/Autopilot.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "physics/VehicleController.h"
#include "scenes/CityPlan.h"
#include "scenes/LevelCatalog.h"
#include "support/OwlrouteRun.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

namespace owl {
namespace {

// Driving whole levels is single-threaded game logic, minutes of it under ThreadSanitizer; that
// build checks the ad networks' cross-thread events instead, and the other builds drive here.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif

class AutopilotLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotLevelTest, FinishesTheLevelWithinItsAllowance) {
    if (kThreadSanitizer) GTEST_SKIP() << "whole levels are driven in the other builds";
    const int level = GetParam();
    test::TempDir dir;
    const auto run = test::runProgram({"--headless", "--ads", "scripted", "--scene", "2",
                                       "--autopilot", "--profile", (dir / "p").string(), "--pref",
                                       "SelectedLevel=" + std::to_string(level)});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::smatch line;
    const std::regex finished("level " + std::to_string(level + 1) +
                              ": finished in [0-9.]+ s of game time, ([0-9]+) of ([0-9]+) hits");
    ASSERT_TRUE(std::regex_search(run.out, line, finished)) << run.out;
    EXPECT_LT(std::stoi(line[1]), std::stoi(line[2])) << run.out;
    EXPECT_EQ(run.out.find("failed after"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotLevelTest, ::testing::Range(0, 15));

// The longer buses through the tightest chicanes and bollard lines: a long front end swinging
// wide, or a long rear cutting in, is what hits there. (bus index, level index)
class AutopilotLongBusTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(AutopilotLongBusTest, FinishesTheLevelWithoutAHit) {
    if (kThreadSanitizer) GTEST_SKIP() << "whole levels are driven in the other builds";
    const auto [bus, level] = GetParam();
    test::TempDir dir;
    const auto run = test::runProgram({"--headless", "--ads", "scripted", "--scene", "2",
                                       "--autopilot", "--profile", (dir / "p").string(), "--pref",
                                       "SelectedLevel=" + std::to_string(level), "--pref",
                                       "SelectedBus=" + std::to_string(bus)});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(std::regex_search(
        run.out, std::regex("level " + std::to_string(level + 1) +
                            ": finished in [0-9.]+ s of game time, 0 of [0-9]+ hits")))
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(ChicaneLevels, AutopilotLongBusTest,
                         ::testing::Values(std::pair{1, 5}, std::pair{1, 9}, std::pair{1, 14},
                                           std::pair{2, 6}, std::pair{2, 11}));

TEST(AutopilotTest, ALevelFailedThreeRunsInARowEndsThePlay) {
    if (kThreadSanitizer) GTEST_SKIP() << "whole levels are driven in the other builds";
    // Level 1 with a wall across its first street and a single hit allowed.
    std::ifstream in(std::filesystem::path(OWL_ASSETS_DIR) / "levels.json");
    std::stringstream text;
    text << in.rdbuf();
    auto levels = nlohmann::json::parse(text.str());
    auto& first = levels["levels"][0];
    first["hitsAllowed"] = 1;
    const auto& start = first["route"][0];
    first["obstacles"].push_back({{"kind", "barrier"},
                                  {"position", {start[0], 0.0, start[2].get<double>() + 25.0}},
                                  {"yaw", 0.0},
                                  {"size", {14.0, 2.0, 0.5}}});
    test::TempDir dir;
    const auto file = dir / "levels.json";
    std::ofstream(file) << levels.dump();

    const auto run =
        test::runProgram({"--headless", "--ads", "scripted", "--autopilot", "--levels-config",
                          file.string(), "--profile", (dir / "p").string()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_TRUE(
        std::regex_search(run.out, std::regex("(level 1: failed after .*replaying\n){2}"
                                              "level 1: failed after .*giving up\n"
                                              "autopilot: 0 of 15 levels finished, 3 failed runs")))
        << run.out;
    EXPECT_NE(run.err.find("gave up on level 1 after 3 failed runs"), std::string::npos) << run.err;
}

TEST(AutopilotTest, AFreshProfilePlaysThroughTheMenusAndFinishesAllFifteenLevels) {
    if (kThreadSanitizer) GTEST_SKIP() << "the whole game is played in the other builds";
    test::TempDir dir;
    const std::string profile = (dir / "p").string();
    const auto run = test::runProgram({"--headless", "--autopilot", "--profile", profile});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (int level = 1; level <= 15; ++level)
        EXPECT_NE(run.out.find("level " + std::to_string(level) + ": finished in"),
                  std::string::npos)
            << run.out;
    EXPECT_EQ(run.out.find("failed after"), std::string::npos) << run.out;
    EXPECT_TRUE(std::regex_search(
        run.out, std::regex("autopilot: 15 of 15 levels finished, 0 failed runs; game time [0-9.]+ "
                            "s .*wall time [0-9.]+ s")))
        << run.out;

    const auto dump = test::runProgram({"--profile", profile, "--print-prefs"});
    const auto prefs = nlohmann::json::parse(dump.out, nullptr, false);
    EXPECT_EQ(prefs.value("UnlockLevel", -1), 14) << dump.out;
    for (int level = 0; level < 15; ++level)
        EXPECT_EQ(prefs.value("Level" + std::to_string(level) + "Finished", -1), 1) << dump.out;
}

TEST(AutopilotTest, ARangeOfLockedLevelsIsRefusedAsTheMenuRefusesIt) {
    test::TempDir dir;
    const auto run = test::runProgram(
        {"--headless", "--autopilot", "--levels", "4-5", "--profile", (dir / "p").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("level 4 is locked on this profile"), std::string::npos) << run.err;
    for (const char* bad : {"0-3", "3-2", "7-16", "x"}) {
        const auto refused = test::runProgram({"--headless", "--autopilot", "--levels", bad});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_NE(refused.err.find("--levels expects A-B"), std::string::npos) << refused.err;
    }
}

TEST(AutopilotTest, TheScriptCommandDrivesAndLetsGo) {
    // Level 1: the HUD comes after 11 s; the autopilot drives from then until told to stop.
    const test::DrivingRun run("autopilot on\nwait 32\nautopilot off\nwait 6\nquit\n");
    const auto checkpoint = run.trace.of("move").where("object", "levels0/Reset Point");
    ASSERT_EQ(checkpoint.count(), 1u);  // it passed the level's checkpoint
    EXPECT_GT(checkpoint.firstTime(), 11.0);
    // And stopped short of the finish.
    EXPECT_TRUE(run.trace.of("pref").where("key", "Level0Finished").empty());
    const test::DrivingRun bad("autopilot maybe\n", {}, 2);
    EXPECT_NE(bad.err().find("autopilot: expected on or off"), std::string::npos) << bad.err();
}

// The next run's bus is often built in the very memory the last one's was freed from (the
// allocator hands the block straight back), and where that happened depended on everything
// allocated before: the same game drove the wrong route on some runs. A new bus is a new run
// wherever it lands.
TEST(AutopilotTest, ANewBusDrivesItsOwnLevelsRouteEvenWhereTheLastBusWas) {
    const auto levels = std::make_shared<const LevelCatalog>(
        LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath()).catalog);
    auto engine = test::makeShippedGame();
    engine->startScene(2);
    Autopilot autopilot(*engine, levels);
    autopilot.setDriving(true);
    auto drive = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            autopilot.beforeFrame();
            engine->frame();
        }
    };
    drive(14.0);  // the story panel, then level 1's first metres
    GameplayManager* manager = GameplayManager::instance;
    ASSERT_TRUE(manager && manager->spawnedBus && !manager->busPrefabs.empty());
    const auto lastBus = reinterpret_cast<std::uintptr_t>(manager->spawnedBus.get());

    // Level 2's bus at its start, in the last one's memory where the allocator still has that
    // block: blocks of its size are taken until it comes, and then it alone is let go, so the
    // next one asked for (the new bus) is given it. An allocator that keeps freed memory back
    // (the address sanitizer's) still gets a new bus to drive.
    const LevelPlan& next = levels->levels[1];
    engine->destroy(*manager->spawnedBus);
    engine->frame();
    std::vector<void*> taken;
    for (int i = 0; i < 100000; ++i) {
        void* block = std::malloc(sizeof(SceneObject));
        if (reinterpret_cast<std::uintptr_t>(block) == lastBus) {
            // Two more held first, so the allocator's short list of freed blocks of this size
            // has room for it on top.
            taken.push_back(std::malloc(sizeof(SceneObject)));
            taken.push_back(std::malloc(sizeof(SceneObject)));
            std::free(block);
            break;
        }
        taken.push_back(block);
    }
    SceneObject* bus = &engine->instantiate(*manager->busPrefabs[0], next.start().position,
                                            next.start().rotation());
    for (void* block : taken) std::free(block);
    RecordProperty("sameAddress", reinterpret_cast<std::uintptr_t>(bus) == lastBus ? 1 : 0);
    bus->getComponent<VehicleController>()->canControl = true;
    manager->spawnedBus = bus;
    manager->currentLevel = 1;
    drive(12.0);

    // Along level 2's route: well on from its start, and on its line.
    const Vec2 at(bus->position().x, bus->position().z);
    float offRoute = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < next.route.size(); ++i) {
        const Vec2 a(next.route[i].x, next.route[i].z), b(next.route[i + 1].x, next.route[i + 1].z);
        const float t = std::clamp(glm::dot(at - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        offRoute = std::min(offRoute, glm::length(a + (b - a) * t - at));
    }
    EXPECT_GT(glm::length(at - Vec2(next.start().position.x, next.start().position.z)), 40.0f);
    EXPECT_LT(offRoute, 4.0f) << "at " << at.x << ", " << at.y;
}

}  // namespace
}  // namespace owl
