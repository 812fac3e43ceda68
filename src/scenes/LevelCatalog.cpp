/*
 * Turns the text of the levels file into checked LevelPlans and places them in the city. One
 * DataReader travels through the read functions and holds the error: they report to it and mostly
 * read on, and parse asks it at the end whether to return the catalog or the message. loadWithCity
 * loads the levels, then the city, and then compares the two, because a level's places can be
 * judged only against the city's ground.
 */
#include "scenes/LevelCatalog.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "driving/LedFont.h"
#include "scenes/DataFolder.h"
#include "scenes/DataLimits.h"
#include "scenes/DataReader.h"
#include "shell/GameTags.h"

namespace owl {

namespace {

using Json = DataReader::Json;

// Streamed instead of using std::to_string, so that a whole number reads as "8" and not "8.000000"
// in a message.
std::string metres(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Shared by the obstacles and the parked traffic, which differ only in key and limit. The path in
// `here` joins the level's field, the key and the index, so that a message points at one entry.
std::vector<BoxPlacement> readBoxes(DataReader& in, const Json& object, const std::string& field,
                                    const char* key, std::size_t maxEntries) {
    std::vector<BoxPlacement> boxes;
    const Json& list = in.array(object, field, key, true, maxEntries);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string here = DataReader::at(DataReader::join(field, key), i);
        BoxPlacement box;
        box.pose = in.pose(list[i], here);
        box.size = in.vec3(list[i], here, "size", Vec3(1.0f));
        box.kind = in.text(list[i], here, "kind", box.kind);
        // One bad side is enough: (2, 0, 3) is refused for its middle side. The upper bound is
        // tested only when the sides are above 0, and a side of exactly that bound passes.
        if (box.size.x <= 0 || box.size.y <= 0 || box.size.z <= 0)
            in.fail(here + ".size", "every side must be above 0");
        else if (glm::any(glm::greaterThan(box.size, Vec3(limits::kLargestPlacedSide))))
            in.fail(here + ".size",
                    "every side must be at most " + metres(limits::kLargestPlacedSide) + " m");
        boxes.push_back(box);
    }
    return boxes;
}

// LevelPlan::start() reads points[1] without a test of its own, so the checks at the end of this
// function are what makes that index valid. Anyone loosening them must change start() too.
std::vector<LevelPoint> readLevelPoints(DataReader& in, const Json& level,
                                        const std::string& field) {
    std::vector<LevelPoint> points;
    const std::string here = field + ".points";
    const Json& list = in.array(level, field, "points", false, limits::kLevelPoints);
    for (std::size_t i = 0; i < list.size() && in.ok(); ++i) {
        const std::string at = DataReader::at(here, i);
        LevelPoint point;
        point.name = in.text(list[i], at, "name");
        point.tag = in.text(list[i], at, "tag", point.tag);
        point.pose = in.pose(list[i], at);
        points.push_back(point);
    }
    // After an error the loop has stopped early and the list may be short, so the rules below
    // would complain about points that were merely not read.
    if (!in.ok()) return points;
    // The level set-up takes the respawn point by its tag and places the bus at child 1.
    std::size_t resets = 0;
    // Each comparison adds 0 or 1, so this counts the points with the tag.
    for (const LevelPoint& point : points) resets += point.tag == tag::kResetPoint;
    // The size is tested before points[1] is looked at, in the condition and again in the message,
    // so a list with a single point is reported and not read past its end.
    if (resets != 1)
        in.fail(here, resets == 0 ? "no point is tagged \"Reset Point\""
                                  : "more than one point is tagged \"Reset Point\"");
    else if (points.size() < 2 || points[1].name != LevelCatalog::kStartPointName)
        in.fail(here,
                std::string("child 1 must be the start point \"") + LevelCatalog::kStartPointName +
                    "\"" +
                    (points.size() < 2 ? " (there is none)" : " (is \"" + points[1].name + "\")"));
    return points;
}

// The two limits work together: one caps the people of a level and the other the walk points of a
// single person, so the total is bounded by their product.
std::vector<PedestrianPlan> readPedestrians(DataReader& in, const Json& level,
                                            const std::string& field) {
    std::vector<PedestrianPlan> people;
    const Json& list = in.array(level, field, "pedestrians", true, limits::kLevelPedestrians);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string here = DataReader::at(field + ".pedestrians", i);
        PedestrianPlan person;
        person.pose = in.pose(list[i], here);
        person.walk = in.points(list[i], here, "walk", true, limits::kWalkPoints);
        people.push_back(person);
    }
    return people;
}

// Reading goes on after a failed check, so while in.ok() is false the returned plan may hold
// values that break the rules. parse throws such a plan away.
LevelPlan readLevel(DataReader& in, const Json& level, const std::string& field) {
    LevelPlan plan;
    plan.story = in.text(level, field, "story");
    plan.name = in.text(level, field, "name", "");
    // The display fits a short name on the bus's front, in the lamps' letters.
    if (plan.name.size() > limits::kDestinationLength)
        in.fail(field + ".name",
                "must be at most " + std::to_string(limits::kDestinationLength) + " characters");
    else if (!std::all_of(plan.name.begin(), plan.name.end(), LedFont::has))
        in.fail(field + ".name",
                "may hold only letters, digits, spaces and - . ' / & (the destination display's)");
    // The gauge divides by the allowance: a level must allow at least one hit.
    plan.hitsAllowed = in.whole(level, field, "hitsAllowed", 1, 1000);
    plan.points = readLevelPoints(in, level, field);
    plan.checkpoints = in.poses(level, field, "checkpoints", limits::kCheckpoints);
    // The parking place and the cameras are members of the finish object, so they are read only
    // when it is there.
    if (const Json* finish = in.member(level, field, "finish")) {
        const std::string here = field + ".finish";
        plan.finish = in.pose(*finish, here);
        plan.finishSize = in.vec3(*finish, here, "size", plan.finishSize);
        // The bus wins by driving into the finish area: one too small is never entered.
        if (glm::any(glm::lessThan(plan.finishSize, Vec3(limits::kSmallestFinishSide))) ||
            glm::any(glm::greaterThan(plan.finishSize, Vec3(limits::kLargestPlacedSide))))
            in.fail(here + ".size", "every side must be from " +
                                        metres(limits::kSmallestFinishSide) + " to " +
                                        metres(limits::kLargestPlacedSide) + " m");
        // When this gives null, plan.parking keeps its default pose, and placeOutsideTheCity
        // checks that one like a pose from the file.
        if (const Json* parking = in.member(*finish, here, "parking"))
            plan.parking = in.pose(*parking, here + ".parking");
        plan.cutSceneCameras = in.poses(*finish, here, "cameras", limits::kCutSceneCameras);
    }
    // Must come after the finish, whose position the distance below is measured to.
    if (const Json* stop = in.member(level, field, "busStop")) {
        const std::string here = field + ".busStop";
        plan.busStop = in.pose(*stop, here);
        plan.passengers = in.points(*stop, here, "passengers", true, limits::kPassengers);
        // The cinematic parks the bus at the finish and its passengers walk to it from the stop.
        const float reach = glm::distance(plan.busStop.position, plan.finish.position);
        // Tested only while nothing has failed, since a pose that could not be read would give a
        // meaningless distance. A stop at (0, 0, 30) with the finish at (0, 0, -15) is 45 m away
        // and refused; exactly 40 m passes. Height counts as well.
        if (in.ok() && reach > LevelCatalog::kStopReach)
            in.fail(here + ".position",
                    "stands " + std::to_string(static_cast<int>(reach)) +
                        " m from the finish; a bus stop must stand within " +
                        std::to_string(static_cast<int>(LevelCatalog::kStopReach)) + " m of it");
    }
    plan.dropOffPoint = in.vec3(level, field, "dropOffPoint");
    plan.obstacles = readBoxes(in, level, field, "obstacles", limits::kObstacles);
    plan.pedestrians = readPedestrians(in, level, field);
    plan.traffic = readBoxes(in, level, field, "traffic", limits::kLevelTraffic);
    plan.cars = readMovers(in, level, field, "cars", 20.0f, limits::kLevelCars);
    plan.route = in.points(level, field, "route", false, limits::kRoutePoints);
    // A route that failed to read may be short for that reason alone, so its length is judged only
    // when all before it was good.
    if (in.ok() && plan.route.size() < 2) in.fail(field + ".route", "needs at least 2 points");
    return plan;
}

}  // namespace

LevelCatalog::Loaded LevelCatalog::parse(const std::string& text, const std::string& fileName) {
    return DataReader::guarded<Loaded>(fileName, [&]() -> Loaded {
        DataReader in(fileName);
        const Json root = in.parse(text);
        Loaded loaded;
        const Json& levels = in.exactList(root, "levels", kLevelCount, "levels");
        // Stops after the first bad level: a mistake in levels[3] leaves levels[4] and later
        // unread, so the error is about the earliest one.
        for (std::size_t i = 0; i < levels.size() && in.ok(); ++i)
            loaded.catalog.levels.push_back(readLevel(in, levels[i], DataReader::at("levels", i)));
        if (!in.ok()) {
            // Drops the good levels read before the failure too, so that no partial catalog is
            // returned beside an error.
            loaded.catalog = {};
            loaded.error = in.error();
        }
        return loaded;
    });
}

// Leaves the catalog's city at its default; loadWithCity is the one that fills it.
LevelCatalog::Loaded LevelCatalog::load(const std::filesystem::path& path) {
    return DataReader::load(path, &LevelCatalog::parse);
}

LevelCatalog::Loaded LevelCatalog::loadWithCity(const std::filesystem::path& levels,
                                                const std::filesystem::path& city) {
    Loaded loaded = load(levels);
    // Returns before the city file is loaded, so when both files are bad the levels file's message
    // is the one shown.
    if (!loaded.error.empty()) return loaded;
    CityPlan::Loaded plan = CityPlan::load(city);
    if (!plan.error.empty()) return {{}, plan.error};
    loaded.catalog.city = std::move(plan.city);
    // Runs last because it needs the city just moved into the catalog. The places come from the
    // levels file, so the message names that file.
    if (std::string outside = loaded.catalog.placeOutsideTheCity(levels.string()); !outside.empty())
        return {{}, outside};
    return loaded;
}

std::string LevelCatalog::placeOutsideTheCity(const std::string& fileName) const {
    // No file is read here: the reader only tests the places and words the error as it does during
    // parsing.
    DataReader in(fileName);
    const Vec3 lo = city.grid.groundLow(), hi = city.grid.groundHigh();
    const auto check = [&](const Vec3& position, const std::string& field) {
        in.place(position, field, lo, hi);
    };
    // `position` turns an entry into its Vec3, so one loop serves poses, boxes and bare points.
    // `suffix` follows the index in the field's path: poses and boxes add ".position", while a
    // bare point is itself the place.
    const auto checkAll = [&](const auto& list, const std::string& field, const char* suffix,
                              auto position) {
        for (std::size_t i = 0; i < list.size(); ++i)
            check(position(list[i]), DataReader::at(field, i) + suffix);
    };
    const auto ofPose = [](const Pose& pose) { return pose.position; };
    const auto ofPoint = [](const Vec3& point) { return point; };
    const auto ofBox = [](const BoxPlacement& box) { return box.pose.position; };
    // in.ok() is asked between levels, so the rest of a failed level is still gone through, but no
    // later level is.
    for (std::size_t l = 0; l < levels.size() && in.ok(); ++l) {
        const LevelPlan& plan = levels[l];
        const std::string field = DataReader::at("levels", l);
        for (std::size_t i = 0; i < plan.points.size(); ++i)
            check(plan.points[i].pose.position, DataReader::at(field + ".points", i) + ".position");
        for (std::size_t i = 0; i < plan.checkpoints.size(); ++i)
            check(plan.checkpoints[i].position,
                  DataReader::at(field + ".checkpoints", i) + ".position");
        check(plan.finish.position, field + ".finish.position");
        check(plan.parking.position, field + ".finish.parking.position");
        checkAll(plan.cutSceneCameras, field + ".finish.cameras", ".position", ofPose);
        // The passengers are left out of these checks because their points are relative to the
        // stop and not places in the city.
        check(plan.busStop.position, field + ".busStop.position");
        check(plan.dropOffPoint, field + ".dropOffPoint");
        checkAll(plan.obstacles, field + ".obstacles", ".position", ofBox);
        for (std::size_t i = 0; i < plan.pedestrians.size(); ++i) {
            const std::string here = DataReader::at(field + ".pedestrians", i);
            check(plan.pedestrians[i].pose.position, here + ".position");
            checkAll(plan.pedestrians[i].walk, here + ".walk", "", ofPoint);
        }
        checkAll(plan.traffic, field + ".traffic", ".position", ofBox);
        // Checking the points is enough for straight legs: the ground is a box from lo to hi, so a
        // line between two points inside it stays inside.
        for (std::size_t i = 0; i < plan.cars.size(); ++i)
            checkAll(plan.cars[i].path, DataReader::at(field + ".cars", i) + ".path", "", ofPoint);
        checkAll(plan.route, field + ".route", "", ofPoint);
    }
    return in.error();
}

std::filesystem::path LevelCatalog::defaultPath() {
    return DataFolder::file("levels.json");
}

}  // namespace owl
