// The driving scene's data files: the shipped ones load, and bad ones are refused with one
// message naming the file, the entry and the field, before the player's progress is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenes/BusCatalog.h"
#include "scenes/LevelCatalog.h"
#include "support/RunOwlroute.h"
#include "support/TempDir.h"

namespace owl {
namespace {

std::string shipped(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DrivingDataTest, ShippedFilesLoad) {
    const auto levels = LevelCatalog::load(LevelCatalog::defaultPath());
    ASSERT_EQ(levels.error, "");
    ASSERT_EQ(levels.catalog.levels.size(), 15u);
    for (const LevelPlan& level : levels.catalog.levels) {
        EXPECT_GE(level.hitsAllowed, 1);
        EXPECT_FALSE(level.checkpoints.empty());
        EXPECT_FALSE(level.obstacles.empty());
    }
    const auto buses = BusCatalog::load(BusCatalog::defaultPath());
    ASSERT_EQ(buses.error, "");
    EXPECT_EQ(buses.catalog.buses.size(), 3u);
}

TEST(DrivingDataTest, BadLevelFilesAreRefusedNamingTheField) {
    std::string text = shipped(LevelCatalog::defaultPath());
    struct Case {
        std::string from, to, error;
    };
    const std::string third = "\"hitsAllowed\": 3,";
    ASSERT_NE(text.find(third), std::string::npos);
    for (const Case& c :
         {Case{third, "\"hitsAllowed\": 0,",
               "x.json: levels[2].hitsAllowed: must be a whole number from 1"},
          Case{third, "\"hitsAllowed\": 2.5,", "levels[2].hitsAllowed: must be a whole number"},
          Case{third, "\"hitsAllowed\": \"3\",", "levels[2].hitsAllowed: must be a whole number"},
          Case{"\"blocksX\": 4", "\"blocksX\": 400", "city.blocksX"},
          Case{"{", "{{", "x.json: line 1, column 2: is not valid JSON"},
          Case{"\"levels\"", "\"stages\"", "x.json: levels: is missing"}}) {
        std::string bad = text;
        bad.replace(bad.find(c.from), c.from.size(), c.to);
        const auto loaded = LevelCatalog::parse(bad, "x.json");
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << loaded.error;
        EXPECT_TRUE(loaded.catalog.levels.empty());
    }
    EXPECT_EQ(LevelCatalog::parse("[1]", "x.json").error, "x.json: must hold a JSON object");
}

TEST(DrivingDataTest, TheProgramRefusesABadLevelFileWithoutTouchingTheProfile) {
    test::TempDir dir;
    std::string text = shipped(LevelCatalog::defaultPath());
    const std::string third = "\"hitsAllowed\": 3,";
    text.replace(text.find(third), third.size(), "\"hitsAllowed\": 0,");
    std::ofstream(dir / "levels.json") << text;
    const auto run =
        test::runOwlroute({"--headless", "--scene", "2", "--profile", (dir / "p").string(),
                           "--levels-config", (dir / "levels.json").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("levels.json: levels[2].hitsAllowed"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "p"));

    std::ofstream(dir / "buses.json") << "{\"buses\": []}";
    const auto buses =
        test::runOwlroute({"--headless", "--scene", "2", "--profile", (dir / "p").string(),
                           "--buses-config", (dir / "buses.json").string()});
    EXPECT_EQ(buses.exitCode, 2);
    EXPECT_NE(buses.err.find("buses.json: buses: must list 3 buses"), std::string::npos)
        << buses.err;
}

}  // namespace
}  // namespace owl
