/*
 * Turns the city's JSON text into a CityPlan, checking each field as it is read. One DataReader
 * goes through all the helpers and carries the error state; the list loops test it and stop once
 * something has failed. The grid has to be read first, because the limits for every later position
 * come from its size. The result is either a complete plan or an empty one with an error text. The
 * mover reader is shared with callers that have no grid.
 */
#include "scenes/CityPlan.h"

#include "scenes/DataFolder.h"
#include "scenes/DataReader.h"

namespace owl {

namespace {

using Json = DataReader::Json;

// The fallback passes through the same range check as a colour from the file. Only three channels
// are read; alpha is always 1, whatever the fallback's alpha was.
Color readColor(DataReader& in, const Json& object, const std::string& field, const char* key,
                Color fallback) {
    const Vec3 rgb = in.vec3(object, field, key, Vec3(fallback.r, fallback.g, fallback.b));
    // Emissive colours may glow brighter than 1; nothing is darker than black.
    if (rgb.x < 0 || rgb.y < 0 || rgb.z < 0 || rgb.x > 8 || rgb.y > 8 || rgb.z > 8)
        in.fail(field + "." + key, "each colour channel must be from 0 to 8");
    return {rgb.x, rgb.y, rgb.z, 1.0f};
}

// With `flat` the height is left unchecked, so a plane may give 0 for y; width and length must be
// positive in either case.
Vec3 readSize(DataReader& in, const Json& object, const std::string& field, Vec3 fallback,
              bool flat = false) {
    const Vec3 size = in.vec3(object, field, "size", fallback);
    if (size.x <= 0 || size.z <= 0 || (!flat && size.y <= 0))
        in.fail(field + ".size", "every side must be above 0");
    return size;
}

ShapeKind readShape(DataReader& in, const Json& part, const std::string& field) {
    static constexpr std::string_view names[] = {"Box",     "Cylinder", "Sphere",
                                                 "Capsule", "Plane",    "Quad"};
    static constexpr ShapeKind kinds[] = {ShapeKind::Box,    ShapeKind::Cylinder,
                                          ShapeKind::Sphere, ShapeKind::Capsule,
                                          ShapeKind::Plane,  ShapeKind::Quad};
    // The choice comes back as a position in `names` and is used directly in `kinds`, so the two
    // lists must keep the same order and length. A new shape has to be added to both at the same
    // place.
    return kinds[in.choice(part, field, "shape", names)];
}

Landmark readLandmark(DataReader& in, const Json& value, const std::string& field) {
    Landmark landmark;
    landmark.name = in.text(value, field, "name");
    landmark.pose = in.pose(value, field);
    const Json& parts = in.array(value, field, "parts", false, limits::kLandmarkParts);
    // Stops at the first failure, so the parts after a bad one are not read.
    for (std::size_t i = 0; i < parts.size() && in.ok(); ++i) {
        const std::string here = DataReader::at(field + ".parts", i);
        LandmarkPart part;
        part.shape = readShape(in, parts[i], here);
        part.offset = in.vec3(parts[i], here, "offset", Vec3(0.0f));
        // Only a plane may have no height; a quad still needs a positive y.
        part.size = readSize(in, parts[i], here, Vec3(1.0f), part.shape == ShapeKind::Plane);
        part.color = readColor(in, parts[i], here, "color", part.color);
        part.emissive = readColor(in, parts[i], here, "emissive", part.emissive);
        const bool solid = in.flag(parts[i], here, "solid", true);
        // A flat part is a surface to drive over, never a wall.
        part.solid = part.shape != ShapeKind::Plane && part.shape != ShapeKind::Quad && solid;
        part.litWindows = in.flag(parts[i], here, "litWindows", false);
        landmark.parts.push_back(part);
    }
    return landmark;
}

}  // namespace

std::vector<MovingPlan> readMovers(DataReader& in, const DataReader::Json& object,
                                   const std::string& field, const char* key, float maxSpeed,
                                   std::size_t maxEntries, const CityGrid* grid) {
    std::vector<MovingPlan> movers;
    const Json& list = in.array(object, field, key, true, maxEntries);
    for (std::size_t i = 0; i < list.size() && in.ok(); ++i) {
        const std::string here = DataReader::at(DataReader::join(field, key), i);
        MovingPlan plan;
        plan.path = in.points(list[i], here, "path", false, limits::kPathPoints);
        // Asked only while nothing has failed, so a path that could not be read is not also
        // reported as too short. Code that builds movers takes the first point without testing for
        // an empty path and relies on this check.
        if (in.ok() && plan.path.size() < 2) in.fail(here + ".path", "needs at least 2 points");
        // The loop condition tests the grid first, so without one no point is checked and the
        // pointer is never followed.
        for (std::size_t p = 0; grid && p < plan.path.size(); ++p)
            in.place(plan.path[p], DataReader::at(here + ".path", p), grid->groundLow(),
                     grid->groundHigh());
        // The lower limit of 0.1 rules out movers that stand still or run backwards along their
        // path.
        plan.speed = in.number(list[i], here, "speed", 0.1f, maxSpeed);
        plan.startAt = in.number(list[i], here, "startAt", 0.0f, 100000.0f, 0.0f);
        plan.pause = in.number(list[i], here, "pause", 0.0f, 600.0f, 0.0f);
        plan.size = readSize(in, list[i], here, plan.size);
        plan.color = readColor(in, list[i], here, "color", plan.color);
        movers.push_back(std::move(plan));
    }
    return movers;
}

CityPlan::Loaded CityPlan::parse(const std::string& text, const std::string& fileName) {
    return DataReader::guarded<Loaded>(fileName, [&]() -> Loaded {
        DataReader in(fileName);
        const Json root = in.parse(text);
        Loaded loaded;
        CityPlan& city = loaded.city;
        // Without a grid entry the defaults of CityGrid stay: 10 by 10 blocks at a pitch of 80 m,
        // so the outer street centre lines run from 0 to 800.
        if (const Json* grid = in.member(root, "", "grid")) {
            city.grid.blocksX = in.whole(*grid, "grid", "blocksX", 1, 40);
            city.grid.blocksZ = in.whole(*grid, "grid", "blocksZ", 1, 40);
            city.grid.blockSize = in.number(*grid, "grid", "blockSize", 20.0f, 500.0f);
            city.grid.streetWidth = in.number(*grid, "grid", "streetWidth", 8.0f, 60.0f);
            city.grid.sidewalk =
                in.number(*grid, "grid", "sidewalk", 1.0f, 20.0f, city.grid.sidewalk);
            city.grid.ring = in.number(*grid, "grid", "ring", 10.0f, 200.0f, city.grid.ring);
            // Pavement lies on both sides of a block, hence the doubling: a 20 m block with a 10 m
            // sidewalk is refused, with 9 m it keeps 2 m for buildings.
            if (in.ok() && city.grid.sidewalk * 2 >= city.grid.blockSize)
                in.fail("grid.sidewalk", "leaves no room for buildings on a block");
        }
        // Everything stands on the city's ground, whose size the grid gives.
        const auto place = [&](const Vec3& position, const std::string& field) {
            // Reads the grid at the moment of the call, so it must not be used before the grid
            // fields above are filled in.
            in.place(position, field, city.grid.groundLow(), city.grid.groundHigh());
        };
        const Json& buildings = in.array(root, "", "buildings", true, limits::kBuildings);
        for (std::size_t i = 0; i < buildings.size() && in.ok(); ++i) {
            const std::string here = DataReader::at("buildings", i);
            CityBuilding building;
            building.position = in.vec3(buildings[i], here, "position");
            place(building.position, here + ".position");
            building.size = readSize(in, buildings[i], here, building.size);
            building.color = readColor(in, buildings[i], here, "color", building.color);
            city.buildings.push_back(building);
        }
        const Json& landmarks = in.array(root, "", "landmarks", true, limits::kLandmarks);
        for (std::size_t i = 0; i < landmarks.size() && in.ok(); ++i) {
            const std::string here = DataReader::at("landmarks", i);
            city.landmarks.push_back(readLandmark(in, landmarks[i], here));
            // The pose is known only after the whole landmark has been read. Only the landmark's
            // own position is checked against the ground, not the offsets of its parts.
            place(city.landmarks.back().pose.position, here + ".position");
        }
        city.lamps = in.points(root, "", "lamps", true, limits::kLamps);
        for (std::size_t i = 0; i < city.lamps.size(); ++i)
            place(city.lamps[i], DataReader::at("lamps", i));
        city.shelters = in.poses(root, "", "shelters", limits::kShelters);
        for (std::size_t i = 0; i < city.shelters.size(); ++i)
            place(city.shelters[i].position, DataReader::at("shelters", i) + ".position");
        city.crossings = in.poses(root, "", "crossings", limits::kCrossings);
        for (std::size_t i = 0; i < city.crossings.size(); ++i)
            place(city.crossings[i].position, DataReader::at("crossings", i) + ".position");
        // The two lists share one reader and differ in their limits: 40 is the top speed for cars,
        // 4 for people.
        city.traffic = readMovers(in, root, "", "traffic", 40.0f, limits::kCityCars, &city.grid);
        city.pedestrians =
            readMovers(in, root, "", "pedestrians", 4.0f, limits::kCityPeople, &city.grid);
        if (!in.ok()) {
            // Whatever was read before the failure is dropped, so a caller never gets half a city
            // along with an error.
            loaded.city = {};
            loaded.error = in.error();
        }
        return loaded;
    });
}

CityPlan::Loaded CityPlan::load(const std::filesystem::path& path) {
    return DataReader::load(path, &CityPlan::parse);
}

std::filesystem::path CityPlan::defaultPath() {
    return DataFolder::file("city.json");
}

}  // namespace owl
