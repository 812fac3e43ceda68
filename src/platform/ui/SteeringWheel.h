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
    // What steers the bus when no touch does (the keys, a pad, a script): -1 .. 1. The wheel is
    // drawn turned by it, so it never sits still while the bus turns; the steering input stays
    // the touch's alone.
    void follow(float steer) noexcept { followed_ = steer; }
    // The angle the wheel is drawn at.
    [[nodiscard]] float shownAngle() const noexcept {
        return held_ || angle_ != 0.0f ? angle_ : followed_ * maxAngle;
    }

    void onFrame() override;

  private:
    float angle_ = 0.0f;
    bool held_ = false;
    float followed_ = 0.0f;
};

}  // namespace owl
