/*
 * Holds the wheel at a clamped angle and turns it back once released.
 */
#include "ui/SteeringWheel.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Time.h"

namespace owl {

void SteeringWheel::hold(float angleDegrees) {
    held_ = true;
    angle_ = std::clamp(angleDegrees, -maxAngle, maxAngle);
}

void SteeringWheel::onFrame() {
    if (held_ || angle_ == 0.0f) return;
    const float step = returnSpeed * engine().time().unscaledDeltaTime();
    // Stops at exactly 0: from 10 degrees, a 15 degree step gives 0, not -5.
    angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
}

}  // namespace owl
