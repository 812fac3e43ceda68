#pragma once
// A passenger getting off the bus: walks towards the level's "Drop Off Point" and leaves the
// scene 2 s after it appeared.
#include "core/Component.h"

namespace owl {

class DropOffPassenger final : public ComponentOf<DropOffPassenger> {
  public:
    void onStart() override;
    void onFrame() override;
    TimedRoutine DestroyPassenger();

  private:
    ObjectRef targetTransform;
};

}  // namespace owl
