#pragma once
// The driving scene's levels (assets/levels.json): the 15 levels with their story lines, hit
// allowances, routes and placed objects, and the city (assets/city.json) they stand in.
// Loading checks every field; a bad file is refused with one message naming the file, the
// level and the field.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "scenes/CityPlan.h"

namespace owl {

// A box-shaped thing: an obstacle, a parked car. `kind` picks its look.
struct BoxPlacement {
    Pose pose;
    Vec3 size{1.0f};  // full extent; the box stands on its pose (its base at pose.position.y)
    std::string kind;
};

// One of a level object's first children, in order: the "Reset Point" and the start point.
struct LevelPoint {
    std::string name;
    std::string tag;
    Pose pose;
};

struct PedestrianPlan {
    Pose pose;
    std::vector<Vec3> walk;  // points it walks to in turn, back to its start; none: it stands
};

struct LevelPlan {
    std::string story;
    // Where the route goes, as the bus's destination display shows it ("HARBOUR ROAD").
    std::string name;
    int hitsAllowed = 1;
    // The level object's first children: the one tagged "Reset Point" and, as child 1, the
    // start point "startPoint" where the bus is placed.
    std::vector<LevelPoint> points;
    std::vector<Pose> checkpoints;
    Pose finish;
    Vec3 finishSize{8.0f, 4.0f, 6.0f};
    Pose parking;  // where the cinematic parks the bus
    std::vector<Pose> cutSceneCameras;
    Pose busStop;
    std::vector<Vec3> passengers;  // waiting passengers, relative to the stop
    Vec3 dropOffPoint{0.0f};
    std::vector<BoxPlacement> obstacles;  // tagged "Fail"
    std::vector<PedestrianPlan> pedestrians;
    std::vector<BoxPlacement> traffic;  // parked vehicles with spinning wheels
    std::vector<MovingPlan> cars;       // driving round the blocks beside the route
    std::vector<Vec3> route;            // waypoints from the start to the finish

    [[nodiscard]] const Pose& start() const { return points[1].pose; }
};

struct LevelCatalog {
    static constexpr std::size_t kLevelCount = 15;

    static constexpr float kStopReach = 40.0f;  // the farthest a bus stop stands from its finish
    static constexpr const char* kStartPointName = "startPoint";

    CityPlan city;  // from its own file, assets/city.json
    std::vector<LevelPlan> levels;

    struct Loaded;
    [[nodiscard]] static Loaded load(const std::filesystem::path& path);
    // `fileName` is what the error calls the file.
    [[nodiscard]] static Loaded parse(const std::string& text, const std::string& fileName);
    [[nodiscard]] static std::filesystem::path defaultPath();
    // The levels and the city they stand in, from their two files.
    [[nodiscard]] static Loaded loadWithCity(const std::filesystem::path& levels,
                                             const std::filesystem::path& city);
    // The first place of a level that stands outside `city`'s ground, as an error naming the
    // levels file `fileName`; empty when every level stands in the city.
    [[nodiscard]] std::string placeOutsideTheCity(const std::string& fileName) const;
};

struct LevelCatalog::Loaded {
    LevelCatalog catalog;
    std::string error;  // empty when the file was good
};

}  // namespace owl
