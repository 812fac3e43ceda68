#pragma once
// Scene wiring: when the driving scene starts, the chase camera takes up the bus that the
// level set-up has just placed, framed for its size, and the driver's-seat camera rides in it. It
// sits after the controller in scene order, so it starts after it.
#include "core/Component.h"
#include "core/Ref.h"

namespace owl {

class CockpitCamera;

class ChaseCameraStart : public ComponentOf<ChaseCameraStart> {
  public:
    Ref<CockpitCamera> cockpit;  // the driver's seat, seated in the same bus

    void onStart() override;
};

}  // namespace owl
