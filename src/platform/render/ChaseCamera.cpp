#include "render/ChaseCamera.h"

#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace owl {

ChaseCamera::~ChaseCamera() {
    if (instance == this) instance = nullptr;
}

void ChaseCamera::onLoad() {
    instance = this;
}

void ChaseCamera::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void ChaseCamera::setTarget(SceneObject* target) {
    target_ = target;
    if (!target_) return;
    const Vec3 look = target_->position() + Vec3(0, lookHeight, 0);
    object().setWorldPose(wantedPosition(), lookRotation(look - wantedPosition()));
}

Vec3 ChaseCamera::wantedPosition() const {
    Vec3 back = target_->forward();
    back.y = 0;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3(0, 0, 1);
    return target_->position() - back * distance + Vec3(0, height, 0);
}

void ChaseCamera::onLateFrame() {
    if (!target_ || target_->destroying()) {
        target_ = nullptr;
        return;
    }
    const float dt = engine().time().deltaTime();
    // Frame-rate independent easing: the same path at 30 or 60 frames per second.
    const float blend = 1.0f - std::exp(-followRate * dt);
    const Vec3 position = glm::mix(object().position(), wantedPosition(), blend);
    const Vec3 look = target_->position() + Vec3(0, lookHeight, 0);
    object().setWorldPose(position, lookRotation(look - position));
}

}  // namespace owl
