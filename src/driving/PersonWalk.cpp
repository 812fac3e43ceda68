#include "driving/PersonWalk.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace owl {

namespace {
constexpr float kTurn = 6.28318531f;  // a full cycle, in radians
}  // namespace

void PersonWalk::swing(const ObjectRef& limb, float degrees) const {
    if (SceneObject* pivot = limb.get()) pivot->setLocalRotation(eulerDegrees(degrees, 0.0f, 0.0f));
}

void PersonWalk::onFrame() {
    const Vec3 here = object().position();
    const float dt = engine().time().deltaTime();
    if (!placed_ || dt <= 0) {
        last_ = here;
        if (!placed_) {
            const char* names[] = {"hipLeft", "hipRight", "shoulderLeft", "shoulderRight"};
            for (std::size_t i = 0; i < hipsAndShoulders_.size(); ++i)
                hipsAndShoulders_[i] = object().childNamed(names[i]);
        }
        placed_ = true;
        return;
    }
    const float moved = std::hypot(here.x - last_.x, here.z - last_.z);
    last_ = here;
    // Smoothed over a few frames; a jump (a teleport, a respawn) is not a sprint.
    const float measured = std::min(moved / dt, 4.0f);
    speed_ += (measured - speed_) * std::min(1.0f, dt * 8.0f);
    phase_ = std::fmod(phase_ + speed_ * dt / kStride * kTurn, kTurn);
    const float reach = std::clamp(speed_ / kBriskWalk, 0.0f, 1.0f) * kFullSwing;
    // Below a tenth of a degree of swing the limbs are set straight once and then left alone.
    const bool resting = reach < 0.1f;
    if (resting && atRest_) return;
    atRest_ = resting;
    const float leg = resting ? 0.0f : reach * std::sin(phase_);
    const auto& [hipLeft, hipRight, shoulderLeft, shoulderRight] = hipsAndShoulders_;
    swing(hipLeft, leg);
    swing(hipRight, -leg);
    swing(shoulderLeft, -leg * 0.8f);
    swing(shoulderRight, leg * 0.8f);
}

}  // namespace owl
