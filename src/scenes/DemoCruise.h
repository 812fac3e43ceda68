#pragma once
// Drives the demo bus down the demo street and round again, a little faster with the throttle,
// so the placeholder scenes have something moving in them.
#include "platform/Component.h"

namespace owl {

class DemoCruise : public ComponentOf<DemoCruise> {
public:
    float speed = 9.0f;  // metres per second
    float startZ = -10.0f, endZ = 260.0f;

    void onFrame() override;
};

}  // namespace owl
