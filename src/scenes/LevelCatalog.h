#pragma once
// The driving scene's content (assets/levels.json): the city the levels stand in and the 15
// levels with their story lines, hit allowances and placed objects. Loading checks every field;
// a bad file is refused with one message naming the file, the level and the field.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace owl {

// A place and a heading: `yaw` degrees about the vertical axis, 0 facing +z.
struct Pose {
    Vec3 position{0.0f};
    float yaw = 0.0f;
    [[nodiscard]] Quat rotation() const { return eulerDegrees(0.0f, yaw, 0.0f); }
};

// A box-shaped thing: a building, an obstacle, a traffic prop.
struct BoxPlacement {
    Pose pose;
    Vec3 size{1.0f};  // full extent; the box stands on its pose (its base at pose.position.y)
};

struct CityPlan {
    float blockSize = 60.0f;    // a block, kerb to kerb
    float streetWidth = 14.0f;  // between the blocks
    int blocksX = 4, blocksZ = 6;
    float buildingHeight = 24.0f;         // the tallest building of the generated skyline
    std::vector<BoxPlacement> buildings;  // placed on top of the generated ones
    std::vector<Vec3> lamps;
};

struct LevelPlan {
    std::string story;
    int hitsAllowed = 1;
    Pose start;
    Pose resetPoint;
    std::vector<Pose> checkpoints;
    Pose finish;
    Vec3 finishSize{8.0f, 4.0f, 6.0f};
    Pose parking;  // where the cinematic parks the bus
    std::vector<Pose> cutSceneCameras;
    Pose busStop;
    std::vector<Vec3> passengers;  // waiting passengers, relative to the stop
    Vec3 dropOffPoint{0.0f};
    std::vector<BoxPlacement> obstacles;  // tagged "Fail"
    std::vector<Pose> pedestrians;
    std::vector<BoxPlacement> traffic;  // parked vehicles with spinning wheels
    std::vector<Vec3> route;            // waypoints from the start to the finish
};

struct LevelCatalog {
    static constexpr std::size_t kLevelCount = 15;

    CityPlan city;
    std::vector<LevelPlan> levels;

    struct Loaded;
    [[nodiscard]] static Loaded load(const std::filesystem::path& path);
    // `fileName` is what the error calls the file.
    [[nodiscard]] static Loaded parse(const std::string& text, const std::string& fileName);
    [[nodiscard]] static std::filesystem::path defaultPath();
};

struct LevelCatalog::Loaded {
    LevelCatalog catalog;
    std::string error;  // empty when the file was good
};

}  // namespace owl
