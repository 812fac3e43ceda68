// The driving scene's data files: the shipped ones load and hold what the game expects, and bad
// ones are refused with one message naming the file, the level and the field, before the
// player's progress is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "scenes/BusCatalog.h"
#include "scenes/CityPlan.h"
#include "scenes/LevelCatalog.h"
#include "support/OwlrouteRun.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using Json = nlohmann::json;

// The shipped level, city and bus files are loaded and measured against the bounds the game relies
// on, and then broken on purpose to check how they are refused. Most refusal tests take the
// shipped JSON, change one thing in a copy and hand the text to the parser under a short file
// name, which the message must repeat. The last test starts the real program instead, to show that
// a refusal comes before the profile folder is made. Clearances between cars, routes and boxes are
// found by turning paths into points and taking the least distance between two sets.
Json shipped(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// Points every metre along a path (closed: back to its first point).
std::vector<Vec3> everyMetre(const std::vector<Vec3>& path, bool closed) {
    std::vector<Vec3> out;
    // A closed path has as many legs as points, the last one leading back to the start, and an
    // open one has one leg fewer. The open form is used for routes, which the loader refuses below
    // two points, so size() - 1 does not wrap.
    const std::size_t legs = closed ? path.size() : path.size() - 1;
    for (std::size_t i = 0; i < legs; ++i) {
        // The remainder matters only for the last leg of a closed path, where i + 1 equals the
        // size and must become 0.
        const Vec3 a = path[i], b = path[(i + 1) % path.size()];
        // The cast rounds down, so a leg of 3.7 m gets 3 steps of about 1.23 m, and one shorter
        // than a metre still gets 1. The end of a leg is not added here, because the next leg
        // starts with it.
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b)));
        for (int k = 0; k < steps; ++k)
            out.push_back(a + (b - a) * (static_cast<float>(k) / steps));
    }
    return out;
}

// The least distance on the ground between two sets of points; beyond 20 m it reads as 20.
float flatGap(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    // The starting value is also the answer when either set is empty. The ground distance is never
    // less than the gap along x or z alone, so with nearest at 6 a pair 7 m apart in x is dropped
    // without working out its distance.
    float nearest = 20.0f;
    for (const Vec3& p : a)
        for (const Vec3& q : b)
            if (std::abs(p.x - q.x) < nearest && std::abs(p.z - q.z) < nearest)
                nearest = std::min(nearest, glm::distance(Vec2(p.x, p.z), Vec2(q.x, q.z)));
    return nearest;
}

TEST(DrivingDataTest, EveryLevelHasCarsBesideItsRouteThatKeepOutOfTheBusesWay) {
    const auto loaded =
        LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath());
    // Comparing with the empty text prints the loader's message when it fails, and stops before
    // the levels are used.
    ASSERT_EQ(loaded.error, "");
    for (std::size_t i = 0; i < loaded.catalog.levels.size(); ++i) {
        SCOPED_TRACE(i);
        const LevelPlan& level = loaded.catalog.levels[i];
        ASSERT_GE(level.cars.size(), 2u);
        const std::vector<Vec3> route = everyMetre(level.route, false);
        // Any gap is at most 20, so this start value is sure to be replaced by the first car.
        float nearestCar = 1e9f;
        for (const MovingPlan& car : level.cars) {
            // Cars drive in a loop, so the leg from the last point back to the first has to keep
            // clear as well.
            const std::vector<Vec3> lane = everyMetre(car.path, true);
            // The other lane of the route's street, 7 m across: never where a swerve or a turn
            // takes the bus, nor through an obstacle or a parked car.
            const float gap = flatGap(lane, route);
            // Samples lie a metre or more apart, so a measured gap can slightly exceed the real
            // one: 7 m across with points half a metre out of step reads as about 7.02. The limit
            // of 5.5 sits well below the 7 m lane distance.
            EXPECT_GE(gap, 5.5f);
            nearestCar = std::min(nearestCar, gap);
            // A box counts as its centre point, with half its x size added to the limit: one 2 m
            // wide needs 1 + 1.2 = 2.2 m. As flatGap stops at 20, a box wider than 37.6 m could
            // not pass however far away it stood.
            for (const auto* boxes : {&level.obstacles, &level.traffic})
                for (const BoxPlacement& box : *boxes)
                    EXPECT_GE(flatGap(lane, {box.pose.position}), box.size.x * 0.5f + 1.2f);
            for (const Vec3& p : car.path) EXPECT_EQ(p.y, 0.0f);
        }
        // Some of them drive where the player sees them: in the oncoming lane of his street.
        EXPECT_LT(nearestCar, 8.0f);
    }
}

TEST(DrivingDataTest, ShippedFilesHoldFifteenDrivableLevelsInTheCity) {
    const auto loaded =
        LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath());
    ASSERT_EQ(loaded.error, "");
    const LevelCatalog& catalog = loaded.catalog;
    ASSERT_EQ(catalog.levels.size(), 15u);
    // These start values let the first level through the comparisons with a previous one: its
    // allowance of 30 is below 1000, and its length is above 0.
    int previousAllowance = 1000;
    float previousLength = 0;
    for (std::size_t i = 0; i < catalog.levels.size(); ++i) {
        SCOPED_TRACE(i);
        const LevelPlan& level = catalog.levels[i];
        // The allowance tightens and the routes grow from level to level.
        EXPECT_LE(level.hitsAllowed, previousAllowance);
        previousAllowance = level.hitsAllowed;
        float length = 0;
        for (std::size_t p = 1; p < level.route.size(); ++p)
            length += glm::distance(level.route[p - 1], level.route[p]);
        // Lengths must grow strictly, while neighbouring levels may share the same allowance. A
        // new level placed between two others has to fit both orders.
        EXPECT_GT(length, previousLength);
        EXPECT_GE(length, 350.0f);
        EXPECT_LE(length, 2600.0f);
        previousLength = length;
        EXPECT_GE(level.checkpoints.size(), 1u);
        EXPECT_LE(level.checkpoints.size(), 6u);
        EXPECT_FALSE(level.obstacles.empty());
        EXPECT_GE(level.cutSceneCameras.size(), 1u);
        // The boarding levels have people waiting at the stop.
        if (i % 3 == 0) {
            // This covers indices 0, 3, 6, 9 and 12.
            EXPECT_GE(level.passengers.size(), 3u);
            EXPECT_LE(level.passengers.size(), 8u);
        }
        // The start point is found by its place in the list, and the loader insists on the same
        // place.
        EXPECT_EQ(level.points[1].name, "startPoint");
        EXPECT_FALSE(level.name.empty());  // the bus's display shows where it goes
    }
    EXPECT_EQ(catalog.levels[3].name, "HARBOUR ROAD");
    // Together with the falling order checked above, these two ends keep every allowance between 5
    // and 30.
    EXPECT_EQ(catalog.levels.front().hitsAllowed, 30);
    EXPECT_EQ(catalog.levels.back().hitsAllowed, 5);
    EXPECT_EQ(catalog.city.grid.blocksX, 10);
    EXPECT_GT(catalog.city.buildings.size(), 200u);
    EXPECT_FALSE(catalog.city.traffic.empty());
    EXPECT_FALSE(catalog.city.pedestrians.empty());

    const auto buses = BusCatalog::load(BusCatalog::defaultPath());
    ASSERT_EQ(buses.error, "");
    EXPECT_EQ(buses.catalog.buses.size(), 3u);
}

// The label names the case in a failure report, the function spoils a fresh copy of the good file,
// and the error is a piece of text that the message must contain.
struct BadFile {
    const char* what;
    std::function<void(Json&)> change;
    std::string error;
};

TEST(DrivingDataTest, BadLevelFilesAreRefusedNamingTheLevelAndTheField) {
    const Json good = shipped(LevelCatalog::defaultPath());
    // Messages are searched for these texts, so some entries leave out the file name or the
    // ending. The values break one rule each: THE LONG WAY ROUND has 18 characters against a limit
    // of 16.
    const BadFile cases[] = {
        {"no reset point", [](Json& j) { j["levels"][3]["points"][0]["tag"] = "Untagged"; },
         "x.json: levels[3].points: no point is tagged \"Reset Point\""},
        {"two reset points", [](Json& j) { j["levels"][3]["points"][1]["tag"] = "Reset Point"; },
         "x.json: levels[3].points: more than one point is tagged \"Reset Point\""},
        {"start point not child 1",
         [](Json& j) { std::swap(j["levels"][5]["points"][0], j["levels"][5]["points"][1]); },
         "x.json: levels[5].points: child 1 must be the start point \"startPoint\" (is \"Reset "
         "Point\")"},
        {"no start point", [](Json& j) { j["levels"][5]["points"].erase(1); },
         "levels[5].points: child 1 must be the start point \"startPoint\" (there is none)"},
        {"stop far from the finish",
         [](Json& j) {
             // The stop is first put exactly on the finish and then moved 50 m along x, so the
             // distance in the message is 50 wherever the shipped level has them.
             Json& level = j["levels"][7];
             level["busStop"]["position"] = level["finish"]["position"];
             level["busStop"]["position"][0] = level["finish"]["position"][0].get<double>() + 50;
         },
         "x.json: levels[7].busStop.position: stands 50 m from the finish; a bus stop must "
         "stand within 40 m of it"},
        {"allowance 0", [](Json& j) { j["levels"][2]["hitsAllowed"] = 0; },
         "x.json: levels[2].hitsAllowed: must be a whole number from 1"},
        {"allowance 2.5", [](Json& j) { j["levels"][2]["hitsAllowed"] = 2.5; },
         "levels[2].hitsAllowed: must be a whole number"},
        {"allowance a text", [](Json& j) { j["levels"][2]["hitsAllowed"] = "3"; },
         "levels[2].hitsAllowed: must be a whole number"},
        {"route of one point",
         [](Json& j) {
             // The outer braces make the list and the inner ones its single point, so the route
             // holds one point rather than three numbers.
             j["levels"][9]["route"] = Json::array({{0, 0, 0}});
         },
         "levels[9].route: needs at least 2 points"},
        {"a destination too long for the display",
         [](Json& j) { j["levels"][4]["name"] = "THE LONG WAY ROUND"; },
         "x.json: levels[4].name: must be at most 16 characters"},
        {"a destination the display cannot spell",
         [](Json& j) { j["levels"][4]["name"] = "CAF\u00c9 #2"; },
         "x.json: levels[4].name: may hold only letters, digits, spaces and"},
        {"fourteen levels", [](Json& j) { j["levels"].erase(14); },
         "x.json: levels: must list 15 levels (lists 14)"},
        {"no levels", [](Json& j) { j.erase("levels"); }, "x.json: levels: is missing"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an untouched copy, so faults do not pile up and the message can
        // only concern this one.
        Json bad = good;
        c.change(bad);
        const auto loaded = LevelCatalog::parse(bad.dump(), "x.json");
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << loaded.error;
        // A refused file must leave no levels behind, not even those read before the fault.
        EXPECT_TRUE(loaded.catalog.levels.empty());
    }
    // This text is valid JSON of the wrong kind, so it gets a message without a position. The next
    // one is not JSON at all, and its second brace stands at column 2, where a key or a closing
    // brace belongs.
    EXPECT_EQ(LevelCatalog::parse("[1]", "x.json").error, "x.json: must hold a JSON object");
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // message begins and leaves its ending open.
    EXPECT_EQ(LevelCatalog::parse("{{", "x.json")
                  .error.rfind("x.json: line 1, column 2: is not valid JSON", 0),
              0u);
}

TEST(DrivingDataTest, BadCityFilesAreRefusedNamingTheField) {
    const Json good = shipped(CityPlan::defaultPath());
    // Each entry breaks a different kind of rule: a range, a side of zero, an unknown word, a list
    // that is too short, or a wrong type. The number 1 is not accepted in place of true.
    const BadFile cases[] = {
        {"huge grid", [](Json& j) { j["grid"]["blocksX"] = 400; }, "c.json: grid.blocksX"},
        {"flat building", [](Json& j) { j["buildings"][4]["size"][1] = 0; },
         "c.json: buildings[4].size: every side must be above 0"},
        {"unknown shape", [](Json& j) { j["landmarks"][1]["parts"][0]["shape"] = "Cone"; },
         "landmarks[1].parts[0].shape: must be Box, Cylinder, Sphere, Capsule, Plane or Quad"},
        {"car path of one point",
         [](Json& j) {
             j["traffic"][0]["path"] = Json::array({{0, 0, 0}});
         },
         "c.json: traffic[0].path: needs at least 2 points"},
        {"running pedestrian", [](Json& j) { j["pedestrians"][2]["speed"] = 12; },
         "c.json: pedestrians[2].speed: must be from"},
        {"solid a number", [](Json& j) { j["landmarks"][0]["parts"][0]["solid"] = 1; },
         "c.json: landmarks[0].parts[0].solid: must be true or false"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        Json bad = good;
        c.change(bad);
        const auto loaded = CityPlan::parse(bad.dump(), "c.json");
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << loaded.error;
        // The building list stands for the whole city here: after an error it must be empty,
        // although only one of its fields was bad.
        EXPECT_TRUE(loaded.city.buildings.empty());
    }
}

TEST(DrivingDataTest, TheProgramRefusesBadContentWithoutTouchingTheProfile) {
    test::TempDir dir;
    Json levels = shipped(LevelCatalog::defaultPath());
    levels["levels"][4]["points"][0]["tag"] = "Untagged";
    std::ofstream(dir / "levels.json") << levels.dump();
    Json city = shipped(CityPlan::defaultPath());
    city["buildings"][0]["size"] = "tall";
    std::ofstream(dir / "city.json") << city.dump();
    // The file is valid JSON with the right key, so only the rule that three buses must be listed
    // can refuse it.
    std::ofstream(dir / "buses.json") << "{\"buses\": []}";
    struct Case {
        const char* option;
        std::string file, error;
    };
    // One option at a time points to a bad file, so the other two kinds of content come from their
    // usual places and the message must name the file given.
    for (const Case& c : {Case{"--levels-config", "levels.json",
                               "levels.json: levels[4].points: no point is tagged"},
                          Case{"--city-config", "city.json", "city.json: buildings[0].size"},
                          Case{"--buses-config", "buses.json", "buses.json: buses: must list 3"}}) {
        SCOPED_TRACE(c.option);
        // The profile folder is named but not created beforehand, so finding it afterwards would
        // mean that the program had got as far as the profile.
        const auto run =
            test::runProgram({"--headless", "--autopilot", "--profile", (dir / "p").string(),
                              c.option, (dir / c.file).string()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // All three cases name the same folder, so if one run created it, the cases after it would
        // fail here too.
        EXPECT_FALSE(std::filesystem::exists(dir / "p"));
    }
}

}  // namespace
}  // namespace owl
