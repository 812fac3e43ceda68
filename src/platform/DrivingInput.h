#pragma once
// The one seam through which driving input reaches the bus: the script's `drive` command, the
// autopilot, the keyboard, game controllers and the on-screen controls all write here, and the
// vehicle controller reads it each fixed step.
namespace owl {

struct DrivingInput {
    float throttle = 0.0f;  // -1..1; negative pulls back like a brake pedal
    float steer = 0.0f;     // -1 (full left) .. 1 (full right)
    bool brake = false;
    bool horn = false;
};

}  // namespace owl
