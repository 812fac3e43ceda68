// Stores that only an altered or broken profile holds: every key at an extreme, and a profile
// folder that cannot be written. The game starts, plays every scene and keeps volumes in range.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "shell/PrefKeys.h"
#include "store/SqlitePrefBackend.h"
#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::OwlrouteRun;

// Every key the game reads: the plain ones and the built ones.
std::vector<PrefKey> everyKey() {
    std::vector<PrefKey> out(plainPrefKeys().begin(), plainPrefKeys().end());
    static std::vector<std::string> built;
    if (built.empty()) {
        for (int level = 0; level <= kLastLevelIndex; ++level)
            built.push_back(levelFinishedKey(level));
        for (int bus = 1; bus <= 3; ++bus) {
            built.push_back(busUpgradedKey(bus));
            built.push_back(busLockKey(bus));
        }
    }
    for (const std::string& name : built) out.push_back({name, PrefType::Int, 0});
    return out;
}

// How one profile stores its integers and its floats, as SQL literals of (kind, value).
struct Extreme {
    const char* name;
    const char* intRow;
    const char* floatRow;
};

constexpr Extreme kExtremes[] = {
    {"smallest", "'int', -2147483648", "'float', -9e999"},
    {"largest", "'int', 2147483647", "'float', 9e999"},
    {"just out of range", "'int', 15", "'float', 1.5"},
    {"negative", "'int', -1", "'float', -0.5"},
    {"beyond 32 bits and beyond float", "'int', 9223372036854775807", "'float', 1e300"},
    {"float where an integer belongs", "'float', 2.5", "'int', 7"},
    {"not numbers", "'int', 'many'", "'float', 'NaN'"},
    {"a blob", "'int', x'deadbeef'", "'float', x'7ff8000000000000'"},
};

void writeHostileStore(const std::filesystem::path& profile, const Extreme& extreme) {
    (void)SqlitePrefBackend::open(profile);  // the game's own table
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((profile / SqlitePrefBackend::kFileName).c_str(), &db), SQLITE_OK);
    for (const PrefKey& key : everyKey()) {
        const std::string sql =
            "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" + std::string(key.name) +
            "', " + (key.type == PrefType::Int ? extreme.intRow : extreme.floatRow) + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);
}

// From the splash through the garage, the store (with a reward granted), the levels panel and
// into a level, then the pause menu's sliders.
constexpr const char* kEveryScene = R"(wait 3.5
click GarageButton
click UpgradeBus
wait 20
click ChangeBus 1
click ChangeBus 1
click ChangeBus 0
click GarageMenuBackButton
click StoreButton
click UnlockFullGame
wait 20
click RemoveAds
wait 20
click UnlockAllLevels
click UnlockBus2
click UnlockBus3
click StoreMenuBackButton
click SettingsButton
click SettingsMenuBackButton
click SelectLevelButton
click LevelMenuNextButton 0
wait 18
drive 1 0.2 3
click PauseButton
click ResumeButton
teleport obstacle 0
wait 2
teleport finish
wait 12
click NextLevelButton
wait 8
quit
)";

// One case per store, so the runs spread over the test jobs.
class HostileStoreTest : public ::testing::TestWithParam<int> {};

TEST_P(HostileStoreTest, StartsEverySceneAndVolumesStayInRange) {
    const Extreme& extreme = kExtremes[GetParam()];
    {
        for (const char* scene : {"0", "1", "2"}) {
            SCOPED_TRACE(std::string(extreme.name) + ", scene " + scene);
            const OwlrouteRun run(
                kEveryScene, {"--scene", scene, "--seed", "7"}, 0,
                [&](const std::filesystem::path& profile) { writeHostileStore(profile, extreme); });
            ASSERT_EQ(run.exitCode(), 0) << run.err();
            int volumes = 0;
            for (const auto& line : run.trace.entries()) {
                if (line["kind"] != "volume" && line["kind"] != "sound") continue;
                const auto& value = line["kind"] == "volume" ? line["value"] : line["volume"];
                ASSERT_TRUE(value.is_number()) << line.dump();
                EXPECT_GE(value.get<double>(), 0.0) << line.dump();
                EXPECT_LE(value.get<double>(), 1.0) << line.dump();
                ++volumes;
            }
            EXPECT_GT(volumes, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryExtreme, HostileStoreTest,
                         ::testing::Range(0, static_cast<int>(std::size(kExtremes))));

TEST(HostileProfileTest, AProfileThatCannotBeWrittenSaysSoOnceAndKeepsProgressForTheRun) {
    // The database file's name is taken by a folder: nothing can open it, as root neither.
    // Finishing the first level unlocks the second, which only the run's memory can tell.
    const OwlrouteRun run(
        "wait 3.5\nclick SelectLevelButton\nclick LevelMenuNextButton 0\n"
        "wait 12\nteleport finish\nwait 12\nclick HomeButton\nwait 6\n"
        "click SelectLevelButton\nclick LevelMenuNextButton 1\nwait 6\n"
        "quit\n",
        {"--pref", "MusicVolume=0.25"}, 0, [](const std::filesystem::path& profile) {
            std::filesystem::create_directories(profile / SqlitePrefBackend::kFileName);
        });
    const std::string& err = run.err();
    ASSERT_EQ(run.exitCode(), 0) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("cannot write the player's progress"), std::string::npos) << err;
    EXPECT_NE(err.find("in memory only"), std::string::npos) << err;

    const auto errors = run.trace.of("error");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.first().dump());
    std::vector<int> scenes;
    for (const auto& index : run.trace.of("scene").values("index"))
        scenes.push_back(index.get<int>());
    for (const auto& unlock : run.trace.of("pref").where("key", "UnlockLevel"))
        EXPECT_EQ(unlock["value"], 1);
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 1, 2}));
    // The menu's music plays at the stored level times its own factor of 0.1.
    EXPECT_FALSE(
        run.trace.of("volume").where("object", "BG Audio Source").where("value", 0.025).empty());
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(run.profile()) /
                                              SqlitePrefBackend::kFileName));
}

}  // namespace
}  // namespace owl
