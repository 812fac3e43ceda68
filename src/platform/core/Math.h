#pragma once
// Vectors and rotations used across the game: thin names over GLM.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/MathTypes.h"

namespace owl {

inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees (x, then y, then z, as a scene editor shows them).
Quat eulerDegrees(float x, float y, float z);
Vec3 toEulerDegrees(const Quat& q);

// Moves `from` towards `to` by at most `maxStep`, never overshooting.
Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep);

// The rotation whose forward axis (+z) points along `direction`, with `up` as its up.
Quat lookRotation(const Vec3& direction, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

}  // namespace owl
