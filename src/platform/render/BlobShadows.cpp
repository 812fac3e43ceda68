/*
 * Turns blob shadows into square instances for one view. gather() drops the inactive, hidden,
 * distant and those behind the eye, then stores each remaining shadow's placement() matrix and
 * darkness. The list is rebuilt on every call, so it fits only the eye last given.
 */
#include "render/BlobShadows.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "render/BlobShadow.h"

namespace owl {

glm::mat4 BlobShadows::placement(const BlobShadow& shadow, const Vec3& position,
                                 const Quat& rotation) {
    // The heading alone: a bus leaning on its springs keeps its shadow flat on the road.
    Vec3 forward = rotation * Vec3(0, 0, 1);
    forward.y = 0;
    const float along = glm::length(forward);
    // An object pitched straight up or down has no level heading; +z avoids dividing by almost
    // zero.
    forward = along > 1e-4f ? forward / along : Vec3(0, 0, 1);
    const Vec3 right(forward.z, 0, -forward.x);
    // The y column stays (0, 1, 0), which keeps the patch level.
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(right * shadow.width, 0);
    m[2] = glm::vec4(forward * shadow.length, 0);
    m[3] = glm::vec4(position.x, position.y + kLift, position.z, 1);
    return m;
}

void BlobShadows::gather(const Engine& engine, const Vec3& eye, const Vec3& forward, float reach) {
    instances_.clear();
    engine.forEach<BlobShadow>([&](BlobShadow& shadow) {
        const SceneObject& object = shadow.object();
        if (!object.activeInHierarchy() || object.destroying()) return;
        if (hiddenParts_ & lookBit(shadow.lookPart)) return;
        const Vec3 at = object.position();
        const float radius = 0.5f * std::max(shadow.width, shadow.length);
        const Vec3 toShadow = at - eye;
        if (glm::dot(toShadow, toShadow) > (reach + radius) * (reach + radius)) return;
        // With a unit forward, a 2.5 by 12 patch (radius 6) stays until its centre is over 6
        // behind the eye.
        if (glm::dot(toShadow, forward) < -radius) return;
        ShapeInstance instance{};
        std::copy_n(glm::value_ptr(placement(shadow, at, object.rotation())), 16, instance.model);
        instance.color[3] = std::clamp(shadow.darkness, 0.0f, 1.0f);
        instance.lights.fill(-1.0f);
        instances_.push_back(instance);
    });
}

}  // namespace owl
