/*
 * Places the camera at a fixed offset from its target's front, at once in setTarget() and then on
 * each late frame, with no easing. Only the target's level heading counts, so its pitch does not
 * tilt the view.
 */
#include "render/CockpitCamera.h"

#include <cmath>

#include "core/SceneObject.h"

namespace owl {

void CockpitCamera::frameBus(float length, float busHeight) {
    if (length <= 0 || busHeight <= 0) return;
    noseAhead_ = length * 0.5f;
    eyeHeight = busHeight * 0.66f;
}

void CockpitCamera::setTarget(SceneObject* target) {
    target_ = target;
    if (target_) follow();
}

void CockpitCamera::follow() {
    Vec3 ahead = target_->forward();
    ahead.y = 0;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    const Vec3 eye = target_->position() + ahead * (noseAhead_ + pastNose) + Vec3(0, eyeHeight, 0);
    // The heading is level with length 1, so lowering it by the tangent gives exactly that angle:
    // 9 degrees drops about 0.158 per metre ahead.
    const float down = std::tan(glm::radians(lookDownDegrees));
    object().setWorldPose(eye, lookRotation(ahead - Vec3(0, down, 0)));
}

void CockpitCamera::onLateFrame() {
    if (!target_ || target_->destroying()) {
        target_ = nullptr;
        return;
    }
    follow();
}

}  // namespace owl
