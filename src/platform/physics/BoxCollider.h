/*
 * A box collider that hands its full size on unchanged; the physics world scales and halves it for
 * Bullet's half extents.
 */
#pragma once
#include "physics/Collider.h"

namespace owl {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
  public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, bool trigger = false) : size(size) {
        // Assigned here because a base class's member cannot go in the initialiser list.
        isTrigger = trigger;
    }
    Vec3 size{1.0f};  // metres, full extent

    [[nodiscard]] ColliderShape shape() const noexcept override { return ColliderShape::Box; }
    [[nodiscard]] Vec3 dimensions() const noexcept override { return size; }
};

}  // namespace owl
