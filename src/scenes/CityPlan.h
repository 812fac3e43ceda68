#pragma once
// The night city (assets/city.json): the street grid, the buildings on its blocks, landmarks,
// street lamps, bus-stop shelters, crossings, and the cars and people that move through it.
// The renderer and physics both build from this one description: every solid part becomes a
// shape and a collider of the same size. Loading checks every field; a bad file is refused with
// one message naming the file and the field.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "render/MeshShape.h"
#include "scenes/DataLimits.h"

namespace owl {

// A place and a heading: `yaw` degrees about the vertical axis, 0 facing +z.
struct Pose {
    Vec3 position{0.0f};
    float yaw = 0.0f;
    [[nodiscard]] Quat rotation() const { return eulerDegrees(0.0f, yaw, 0.0f); }
};

struct CityGrid {
    int blocksX = 10, blocksZ = 10;
    float blockSize = 66.0f;    // a block, kerb to kerb
    float streetWidth = 14.0f;  // between the blocks; street centre lines at k * pitch()
    float sidewalk = 4.0f;      // pavement between the kerb and the buildings
    float ring = 26.0f;         // the boulevard round the city, from the outer centre lines
    [[nodiscard]] float pitch() const { return blockSize + streetWidth; }
    // The city's ground reaches beyond its outer streets; everything placed stands on it.
    [[nodiscard]] Vec3 groundLow() const {
        return {-limits::kGroundBeyondCity, limits::kLowestPlace, -limits::kGroundBeyondCity};
    }
    [[nodiscard]] Vec3 groundHigh() const {
        return {pitch() * static_cast<float>(blocksX) + limits::kGroundBeyondCity,
                limits::kHighestPlace,
                pitch() * static_cast<float>(blocksZ) + limits::kGroundBeyondCity};
    }
};

struct CityBuilding {
    Vec3 position{0.0f};  // the middle of its base
    Vec3 size{10.0f};
    Color color{0.2f, 0.2f, 0.24f, 1.0f};
};

// One piece of a landmark, placed relative to the landmark.
struct LandmarkPart {
    ShapeKind shape = ShapeKind::Box;
    Vec3 offset{0.0f};  // the middle of its base
    Vec3 size{1.0f};
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    Color emissive{0.0f, 0.0f, 0.0f, 1.0f};
    bool solid = true;  // the bus meets a collider of the part's size
    bool litWindows = false;
};

struct Landmark {
    std::string name;
    Pose pose;
    std::vector<LandmarkPart> parts;
};

// Something that moves along a path of points (closed for traffic, there and back for people).
struct MovingPlan {
    std::vector<Vec3> path;
    float speed = 8.0f;
    float startAt = 0.0f;  // metres along the path where it starts
    float pause = 0.0f;    // seconds it waits at each point (people at a crossing)
    Vec3 size{1.9f, 1.45f, 4.4f};
    Color color{0.5f, 0.1f, 0.1f, 1.0f};
};

struct CityPlan {
    CityGrid grid;
    std::vector<CityBuilding> buildings;
    std::vector<Landmark> landmarks;
    std::vector<Vec3> lamps;
    std::vector<Pose> shelters;
    std::vector<Pose> crossings;
    std::vector<MovingPlan> traffic;
    std::vector<MovingPlan> pedestrians;

    struct Loaded;
    [[nodiscard]] static Loaded load(const std::filesystem::path& path);
    // `fileName` is what the error calls the file.
    [[nodiscard]] static Loaded parse(const std::string& text, const std::string& fileName);
    [[nodiscard]] static std::filesystem::path defaultPath();
};

class DataReader;

// Reads the movers listed under `key` of `object` (named `field` in errors); with a grid, every
// point of their paths must stand on the city's ground.
[[nodiscard]] std::vector<MovingPlan> readMovers(DataReader& in, const nlohmann::json& object,
                                                 const std::string& field, const char* key,
                                                 float maxSpeed, std::size_t maxEntries,
                                                 const CityGrid* grid = nullptr);

struct CityPlan::Loaded {
    CityPlan city;
    std::string error;  // empty when the file was good
};

}  // namespace owl
