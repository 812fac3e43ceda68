#pragma once
// Turns the garage's turntable 0.2 degrees about its local z axis every frame (a rate per frame,
// so 12 degrees a second at 60 frames per second); it stops while the garage is closed.
#include "core/Component.h"

namespace owl {

class StageRotation : public ComponentOf<StageRotation> {
  public:
    void onFrame() override;
};

}  // namespace owl
