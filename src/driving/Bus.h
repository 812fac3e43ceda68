#pragma once
// The game's handle on the player's bus: its door point, stopping and restarting the player's
// control, and counting obstacle hits against the level's allowance up to the failure.
#include "core/Component.h"
#include "core/InstanceOf.h"

namespace owl {

class SceneObject;

class Bus : public ComponentOf<Bus>, public InstanceOf<Bus> {
  public:
    Bus() = default;
    Bus(const Bus&) = default;
    ~Bus() override;

    // `instance`: the bus of the current level run; set when it starts.

    ObjectRef door;  // where boarding passengers walk to

    void onStart() override;
    // An obstacle hit: any object tagged "Fail".
    void onCollision(SceneObject& other) override;

    // Takes the player's control away and zeroes the linear velocity.
    void StopBus();
    void StartBus();
    [[nodiscard]] bool gameFailed() const noexcept { return isGameFailed; }

  private:
    TimedRoutine GameOver();

    bool isGameFailed = false;
};

}  // namespace owl
