#pragma once
// Conversions between the game's vectors and Bullet's. Only platform .cpp files include this.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "core/Math.h"

namespace owl {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace owl
