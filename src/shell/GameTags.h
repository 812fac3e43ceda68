#pragma once
// The tags the game's triggers and finds test, kept in one place so a scene builder and the
// component that looks for its object cannot drift apart.
#include "physics/VehicleTags.h"

namespace owl::tag {

inline constexpr const char* kPlayer = "Player";  // the bus's body
inline constexpr const char* kDoor = "Door";      // the bus's door trigger
inline constexpr const char* kFail = "Fail";      // an obstacle that costs a hit
inline constexpr const char* kDropOffPoint = "Drop Off Point";
inline constexpr const char* kResetPoint = "Reset Point";
inline constexpr const char* kTraffic = "Traffic";

// How every bus is tagged when it is assembled.
inline VehicleTags bus() {
    return {kPlayer, kDoor};
}

}  // namespace owl::tag
