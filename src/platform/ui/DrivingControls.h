#pragma once
// The on-screen driving controls: steering wheel, throttle and brake pedals, horn. They write
// the driving input only when the player touches them, so a script or the autopilot can drive
// while they are on screen. The brake button's place is recorded when the controls start, so
// the game can put it back after a pause.
#include "core/Component.h"
#include "core/InstanceOf.h"
#include "core/Math.h"

namespace owl {

class Button;
class SceneObject;
class SteeringWheel;

class DrivingControls : public ComponentOf<DrivingControls>, public InstanceOf<DrivingControls> {
  public:
    Ref<SteeringWheel> steeringWheel;
    Ref<Button> brakeButton;
    Ref<Button> throttleButton;
    // Its press and release bindings are the game's (the horn's sound is a driving-scene sound).
    Ref<Button> hornButton;
    // A child drawn in the controls' place while they are not (the keys and the pad to use).
    ObjectRef keyHints;

    // Where the brake button stood when the controls started (its local position).
    [[nodiscard]] Vec3 brakeButtonPosition() const noexcept { return brakeButtonPosition_; }
    // Puts the brake button back where it was recorded.
    void resetBrakeButton();

    void onLoad() override;
    void onStart() override;
    void onFrame() override;
    void onDestroyed() override;
    ~DrivingControls() override;

  private:
    void write();
    Vec3 brakeButtonPosition_{0.0f};
    bool throttleHeld_ = false, brakeHeld_ = false, steering_ = false;
};

}  // namespace owl
