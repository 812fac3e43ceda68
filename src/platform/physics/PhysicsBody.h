#pragma once
// A rigid body on a scene object. Colliders on the object and on its children (down to the next
// body) make up its shape; a dynamic body writes its pose back to the object after every fixed
// step, a kinematic one follows the object, a static one never moves.
#include "core/Component.h"
#include "core/Math.h"
#include "physics/PhysicsLink.h"
#include "physics/PhysicsWorld.h"

namespace owl {

enum class BodyType { Dynamic, Kinematic, Static };

class PhysicsBody final : public ComponentOf<PhysicsBody> {
  public:
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;  // kg
    // Damping coefficients per second: each fixed step multiplies the velocity by 1/(1+step*drag).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    float friction = 0.6f;
    // In the object's own axes; a low centre keeps a tall vehicle on its wheels.
    Vec3 centreOfMass{0.0f};
    // For a kinematic body: metres per second its object goes at most in the world, save a
    // `place` (a jump). A resting one far from all it could meet is then looked at again only
    // once it could have come near. Below 0: not known, it is looked at every time.
    float speedLimit = -1.0f;

    [[nodiscard]] Vec3 linearVelocity() const noexcept { return linearVelocity_; }
    void setLinearVelocity(const Vec3& velocity);
    // Radians per second about the world axes.
    [[nodiscard]] Vec3 angularVelocity() const noexcept { return angularVelocity_; }
    void setAngularVelocity(const Vec3& velocity);
    // Stops simulating the body until something touches it or its velocity is set.
    void sleep();
    void wakeUp();
    [[nodiscard]] bool isSleeping() const;

    void onLoad() override;
    void onPlaced() override;
    void onDestroyed() override;
    ~PhysicsBody() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    Vec3 linearVelocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    bool sleepRequested_ = false;
    PhysicsLink link_;
};

}  // namespace owl
