#pragma once
// The one seam through which driving input reaches the bus: the script's `drive` command, the
// autopilot, the keyboard, game controllers and the on-screen controls all write here, and the
// vehicle controller reads it each fixed step.
#include "core/EngineService.h"
#include "core/Ref.h"

namespace owl {

class Engine;

struct DrivingInput {
    float throttle = 0.0f;  // -1..1; negative pulls back like a brake pedal
    float steer = 0.0f;     // -1 (full left) .. 1 (full right)
    bool brake = false;
};

// The driving input as an engine service.
class DrivingInputService : public EngineService {
  public:
    DrivingInput input;
    // While it names an object, the input reaches a vehicle only while that object is shown:
    // the game names its on-screen driving controls, so nothing drives the bus while they are
    // hidden (story lines, menus, fades, the cinematic).
    ObjectRef shownWith;
    // Whether the on-screen wheel and pedals are drawn: from the player's first touch on, or
    // always on a touch screen; a desktop without one starts with keyboard and pad hints in their
    // place and goes back to them when the keys or a pad drive. Only their look: they stay
    // shown for `shownWith` either way.
    bool touchControlsDrawn = true;
};

// The driving input of the engine's run (registered by the game before its first scene).
[[nodiscard]] DrivingInput& drivingInput(const Engine& engine) noexcept;

// Whether the driving input reaches a vehicle this step (see `shownWith`).
[[nodiscard]] bool drivingInputReachesVehicle(const Engine& engine) noexcept;

}  // namespace owl
