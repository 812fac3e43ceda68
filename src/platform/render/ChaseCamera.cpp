#include "render/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace owl {
namespace {

// The share (0..1) of the way from `from` along `path` where it enters `box` grown by `gap`;
// above 1 when it does not.
float entryAlong(const Vec3& from, const Vec3& path, const ChaseCamera::Solid& box, float gap) {
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = box.low[axis] - gap, high = box.high[axis] + gap;
        if (std::abs(path[axis]) < 1e-6f) {
            if (from[axis] < low || from[axis] > high) return 2.0f;
            continue;
        }
        float a = (low - from[axis]) / path[axis], b = (high - from[axis]) / path[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return 2.0f;
    }
    return enter;
}

}  // namespace

ChaseCamera::~ChaseCamera() {
    if (instance == this) instance = nullptr;
}

void ChaseCamera::onLoad() {
    instance = this;
}

void ChaseCamera::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void ChaseCamera::frameBus(float length, float busHeight, float groundAhead, float rearGap) {
    if (length <= 0 || busHeight <= 0 || groundAhead <= 0) return;
    distance = length * 0.5f + rearGap;
    // The sight line over the top of the nose meets the ground `groundAhead` past it, with room
    // for the camera trailing by `maxLag`: similar triangles over the roof's front edge.
    const float behindNose = length + rearGap + maxLag;
    height = busHeight + busHeight * behindNose / groundAhead;
    lookAhead = length * 0.5f + groundAhead;
}

void ChaseCamera::setTarget(SceneObject* target) {
    target_ = target;
    if (!target_) return;
    const Vec3 position = clearOfSolids(wantedPosition());
    object().setWorldPose(position, lookRotation(lookPoint() - position));
}

Vec3 ChaseCamera::clearOfSolids(const Vec3& wanted) const {
    // From above the bus's roof line, where the camera is never inside a building.
    const Vec3 pivot = target_->position() + Vec3(0, lookHeight, 0);
    const Vec3 path = wanted - pivot;
    float nearest = 1.0f;
    for (const Solid& solid : solids)
        nearest = std::min(nearest, entryAlong(pivot, path, solid, wallGap));
    return pivot + path * nearest;
}

Vec3 ChaseCamera::flatForward() const {
    Vec3 ahead = target_->forward();
    ahead.y = 0;
    return glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
}

Vec3 ChaseCamera::wantedPosition() const {
    return target_->position() - flatForward() * distance + Vec3(0, height, 0);
}

Vec3 ChaseCamera::lookPoint() const {
    return target_->position() + flatForward() * lookAhead + Vec3(0, lookHeight, 0);
}

void ChaseCamera::onLateFrame() {
    if (!target_ || target_->destroying()) {
        target_ = nullptr;
        return;
    }
    const float dt = engine().time().deltaTime();
    // Frame-rate independent easing: the same path at 30 or 60 frames per second.
    const float blend = 1.0f - std::exp(-followRate * dt);
    const Vec3 wanted = wantedPosition();
    Vec3 position = glm::mix(object().position(), wanted, blend);
    const Vec3 trail = position - wanted;
    const float trailLength = glm::length(trail);
    if (trailLength > maxLag) position = wanted + trail * (maxLag / trailLength);
    position = clearOfSolids(position);
    object().setWorldPose(position, lookRotation(lookPoint() - position));
}

}  // namespace owl
