/*
 * Describes a sphere for the physics world, with its radius, half a unit by default, carried in
 * the first dimension and the other two left zero.
 */
#pragma once
#include "physics/Collider.h"

namespace owl {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, bool trigger = false) : radius(radius) {
        isTrigger = trigger;
    }
    float radius = 0.5f;

    [[nodiscard]] ColliderShape shape() const noexcept override { return ColliderShape::Sphere; }
    [[nodiscard]] Vec3 dimensions() const noexcept override { return Vec3(radius, 0, 0); }
};

}  // namespace owl
