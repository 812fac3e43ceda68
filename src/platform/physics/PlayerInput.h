#pragma once
// What the player's devices asked for this frame, in the game's terms of driving rather than
// keys and buttons: the platform fills it each frame and PlayerActions hands it on.
#include <string>

namespace owl {

struct PlayerInput {
    float throttle = 0.0f;  // -1..1; negative pulls back like a brake pedal
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1 (full left) .. 1 (full right)
    bool horn = false;      // held
    // Pressed this frame.
    bool pause = false;
    bool respawn = false;
    bool camera = false;  // switch the view the bus is driven from
    // The name of a key first pressed this frame ("W", "Up", "Space"); empty if none.
    std::string keyName = {};
    bool screenshot = false;
    bool fullscreen = false;
    // The window lost the player's attention this frame (also read as a pause press): it may
    // pause the game but never resume it.
    bool focusLost = false;
};

}  // namespace owl
