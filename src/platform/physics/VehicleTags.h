#pragma once
// The tags a bus's parts carry, which the game's triggers test to tell the bus from traffic.
#include <string>

namespace owl {

struct VehicleTags {
    std::string body;  // the body collider: what checkpoints, the finish and pedestrians meet
    std::string door;  // the door trigger: what boarding passengers meet
};

}  // namespace owl
