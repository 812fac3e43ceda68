#pragma once
// The shape of an object for physics. It belongs to the nearest body on its object or above
// it; without one it is static (moved only when code moves its object). A trigger reports
// entries instead of colliding.
#include "core/Component.h"
#include "core/Math.h"
#include "physics/PhysicsLink.h"
#include "physics/PhysicsWorld.h"

namespace owl {

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 centre{0.0f};  // in the object's own axes
    // A static solid whose object code moves only by placing it (the city's buildings, lamps
    // and ground): physics then never looks whether it moved, step after step.
    bool fixedInPlace = false;

    [[nodiscard]] virtual ColliderShape shape() const noexcept = 0;
    // Box: full size; sphere: (radius, -, -); capsule: (radius, total height, -) along y.
    [[nodiscard]] virtual Vec3 dimensions() const noexcept = 0;

    void onLoad() override;
    void onPlaced() override;
    void onDestroyed() override;
    ~Collider() override;

  protected:
    Collider() = default;
    Collider(const Collider&) = default;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    PhysicsLink link_;
};

}  // namespace owl
