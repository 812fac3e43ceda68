#pragma once
// A passenger waiting at the bus stop: walks to the bus door once the bus arrives and leaves
// the scene when it reaches the door.
#include "core/Component.h"
#include "core/Math.h"

namespace owl {

class Passenger final : public ComponentOf<Passenger> {
  public:
    void onStart() override;
    void onFrame() override;
    // Leaves when it meets the bus's "Door" trigger.
    void onTrigger(SceneObject& other) override;
    // Captures the door point and starts walking to it.
    void BusArrived();
    [[nodiscard]] bool walking() const noexcept { return startMoving; }

  private:
    Vec3 doorPos{0.0f};
    bool startMoving = false;
};

}  // namespace owl
