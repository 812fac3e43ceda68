#pragma once
// Scene wiring: when the driving scene starts, the chase camera takes up the bus that the
// level set-up has just placed, framed for its size. It sits after the controller in scene order,
// so it starts after it.
#include "core/Component.h"

namespace owl {

class ChaseCameraStart : public ComponentOf<ChaseCameraStart> {
  public:
    void onStart() override;
};

}  // namespace owl
