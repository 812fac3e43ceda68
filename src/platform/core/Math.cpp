/*
 * Builds rotations from angles or directions and steps points, handling zero lengths before they
 * are divided by.
 */
#include "core/Math.h"

#include <cmath>

namespace owl {

Quat eulerDegrees(float x, float y, float z) {
    // Applied as z, then x, then y about world axes: the usual order for scene editors.
    const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 toEulerDegrees(const Quat& q) {
    return glm::degrees(glm::eulerAngles(q));
}

Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    // The zero test also keeps equal points from dividing by zero when maxStep is negative. From 8
    // towards 10, a step of 3 returns 10 exactly.
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

Quat lookRotation(const Vec3& direction, const Vec3& up) {
    const float length = glm::length(direction);
    if (length < 1e-6f) return kIdentityRotation;
    const Vec3 forward = direction / length;
    Vec3 right = glm::cross(up, forward);
    // An up parallel to the direction leaves no cross product to normalize: looking along +y with
    // the default up takes +x as right.
    if (glm::length(right) < 1e-6f) right = Vec3(1, 0, 0);
    right = glm::normalize(right);
    const Vec3 newUp = glm::cross(forward, right);
    glm::mat3 basis(right, newUp, forward);
    return glm::normalize(glm::quat_cast(basis));
}

}  // namespace owl
