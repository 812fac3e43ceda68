#pragma once
#include "physics/Collider.h"

namespace owl {

// Upright along the object's y axis: walking passengers and pedestrians.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
  public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, bool trigger = false)
        : radius(radius), height(height) {
        isTrigger = trigger;
    }
    float radius = 0.5f;
    float height = 2.0f;  // total, caps included

    [[nodiscard]] ColliderShape shape() const noexcept override { return ColliderShape::Capsule; }
    [[nodiscard]] Vec3 dimensions() const noexcept override { return Vec3(radius, height, 0); }
};

}  // namespace owl
