#pragma once
// How much outside input the game takes: the data files, scenario scripts and the error lines
// that echo them. Every bound sits far above what the shipped files use (the figure after each),
// so only a damaged or hostile file meets one; each is checked before anything is built from
// the input, so a refusal comes at once. docs/architecture.md lists them in one table.
#include <cstddef>

namespace owl::limits {

// Any data file (assets/*.json and the --*-config files): the largest shipped is 110 KB.
inline constexpr std::size_t kDataFileBytes = 4u << 20;
// Any list a data file holds that has no bound of its own below.
inline constexpr std::size_t kListEntries = 1000;

// assets/levels.json, per level.
inline constexpr std::size_t kLevelPoints = 20;        // 2
inline constexpr std::size_t kCheckpoints = 100;       // 6
inline constexpr std::size_t kCutSceneCameras = 20;    // 3
inline constexpr std::size_t kPassengers = 50;         // 7
inline constexpr std::size_t kObstacles = 1000;        // 80
inline constexpr std::size_t kLevelPedestrians = 200;  // 22
inline constexpr std::size_t kWalkPoints = 100;        // 2
inline constexpr std::size_t kLevelTraffic = 100;      // 4
inline constexpr std::size_t kLevelCars = 100;         // 18
inline constexpr std::size_t kRoutePoints = 2000;      // 144
inline constexpr std::size_t kDestinationLength = 16;  // 14
// The sides of a finish area, of an obstacle and of a parked car, in metres (7 and 4.4).
inline constexpr float kSmallestFinishSide = 0.5f;
inline constexpr float kLargestPlacedSide = 100.0f;

// assets/city.json.
inline constexpr std::size_t kBuildings = 5000;     // 342
inline constexpr std::size_t kLandmarks = 100;      // 7
inline constexpr std::size_t kLandmarkParts = 500;  // 34
inline constexpr std::size_t kLamps = 4000;         // 400
inline constexpr std::size_t kShelters = 200;       // 18
inline constexpr std::size_t kCrossings = 200;      // 9
inline constexpr std::size_t kCityCars = 200;       // 16
inline constexpr std::size_t kCityPeople = 500;     // 49
inline constexpr std::size_t kPathPoints = 500;     // 4
// Everything placed in the city or a level stands on the city's ground, which reaches this far
// beyond the outer streets, and between these heights (the shipped files: -35 m beyond, 0 to 63 m).
inline constexpr float kGroundBeyondCity = 300.0f;
inline constexpr float kLowestPlace = -50.0f;
inline constexpr float kHighestPlace = 500.0f;

// assets/ui.json: the tree is walked recursively and repeats multiply (it nests 11 deep).
inline constexpr int kUiNesting = 64;
inline constexpr int kUiElements = 5000;

// assets/ads.json: the Nimbo placements (5).
inline constexpr std::size_t kNimboPlacements = 100;

// Scenario scripts (docs/screenshots/tour.txt: 84 lines, 2 KB; its longest wait 6 s).
inline constexpr std::size_t kScriptBytes = 1u << 20;
inline constexpr std::size_t kScriptLines = 20000;
inline constexpr double kWaitSeconds = 3600.0;   // `wait` and `drive`: an hour of game time
inline constexpr long long kFrames = 1'000'000;  // `frames`: over four hours at 60 Hz

// An error line that echoes outside input: at most this many bytes after escaping, a file name
// within it at most this many (its end), and a word or name of the input at most this many.
inline constexpr std::size_t kErrorLineBytes = 300;
inline constexpr std::size_t kEchoedFileNameBytes = 120;
inline constexpr std::size_t kEchoedBytes = 60;

}  // namespace owl::limits
