#pragma once
// The on-screen steering wheel: the player turns it up to `maxAngle` either way; let go, it
// springs back to the centre. Its angle is the steering input.
#include "core/Component.h"

namespace owl {

class SteeringWheel : public ComponentOf<SteeringWheel> {
  public:
    float maxAngle = 450.0f;     // degrees either way
    float returnSpeed = 900.0f;  // degrees per second back to the centre once released

    // A touch holds the wheel at this angle (clamped).
    void hold(float angleDegrees);
    void release() noexcept { held_ = false; }
    [[nodiscard]] bool held() const noexcept { return held_; }
    [[nodiscard]] float angle() const noexcept { return angle_; }
    // -1 (full left) .. 1 (full right).
    [[nodiscard]] float steer() const noexcept { return maxAngle > 0 ? angle_ / maxAngle : 0.0f; }

    void onFrame() override;

  private:
    float angle_ = 0.0f;
    bool held_ = false;
};

}  // namespace owl
