/*
 * Turns an obstacle's position into a point on the vehicle's body and a level direction, and
 * queues it in pending_ until takeStrikes() empties the queue.
 */
#include "render/HitSparks.h"

#include <algorithm>
#include <utility>

#include "core/SceneObject.h"

namespace owl {

SparkStrike HitSparks::strikeToward(const Vec3& obstacle) const {
    const Vec3 origin = object().position();
    const Quat rotation = object().rotation();
    // Clamping needs the body's own axes, or a turned vehicle would spark off its side. With half
    // extents 1 and 3, a local (5, 0, 2) becomes (1, 0.6, 2).
    const Vec3 local = glm::inverse(rotation) * (obstacle - origin);
    // The nearest point of the body's footprint, at bumper height.
    const Vec3 onBody(std::clamp(local.x, -halfExtents.x, halfExtents.x), kStrikeHeight,
                      std::clamp(local.z, -halfExtents.z, halfExtents.z));
    SparkStrike strike;
    strike.at = origin + rotation * onBody;
    Vec3 away = obstacle - origin;
    away.y = 0;
    const float length = glm::length(away);
    strike.away = length > 1e-4f ? away / length : rotation * Vec3(0, 0, 1);
    return strike;
}

void HitSparks::strike(const Vec3& obstacle) {
    // When full, the oldest strike makes way for the new one.
    if (pending_.size() >= kPendingMost) pending_.erase(pending_.begin());
    pending_.push_back(strikeToward(obstacle));
}

std::vector<SparkStrike> HitSparks::takeStrikes() {
    return std::exchange(pending_, {});
}

}  // namespace owl
