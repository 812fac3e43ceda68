#pragma once
// A traffic prop's wheel: turns 6 degrees about its own x axis every frame, so the spin
// follows the frame rate.
#include "core/Component.h"

namespace owl {

class TrafficWheel : public ComponentOf<TrafficWheel> {
  public:
    void onFrame() override;
};

}  // namespace owl
