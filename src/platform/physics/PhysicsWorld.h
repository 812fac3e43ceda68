#pragma once
// The physics world over Bullet, stepped at a fixed 60 Hz inside the frame. Bodies and colliders
// register themselves when the scene loads them; contacts found during a step are queued and
// delivered to components after the frame's steps, so no game code runs inside the solver.
#include <memory>
#include <vector>

#include "core/EngineService.h"
#include "core/Math.h"
#include "physics/VehicleSettings.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace owl {

class Engine;
class Collider;
class PhysicsBody;
class VehicleController;

class PhysicsWorld : public EngineService {
  public:
    // One step per frame at the headless 60 Hz: the raycast vehicle of a heavy bus is stable
    // there, and a minute of driving stays far below a second of work.
    static constexpr double kStep = 1.0 / 60.0;
    // A long frame (a stall) runs at most this many steps; the rest of its time is dropped.
    static constexpr int kMaxStepsPerFrame = 8;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Registers a new world with the engine, stepped at the frame's physics stage.
    static PhysicsWorld& install(Engine& engine);
    // The world the engine runs, or null in a run without physics.
    [[nodiscard]] static PhysicsWorld* of(Engine& engine);

    // The frame's fixed steps, then the contact callbacks queued during them.
    void step(const Time& time, double realSeconds) override;
    // Runs the fixed steps that fit into this frame's game time, then delivers the callbacks.
    void simulate(double frameDelta);
    // Exactly one fixed step, without the frame's accumulator (tests and benchmarks).
    void step();

    [[nodiscard]] VehicleSettings& vehicleSettings() noexcept { return settings_; }
    [[nodiscard]] Engine& engine() const noexcept { return engine_; }
    [[nodiscard]] long long stepCount() const noexcept { return steps_; }
    [[nodiscard]] Vec3 gravity() const noexcept { return gravity_; }

    // --- For the engine layer's own components ---
    void add(PhysicsBody& body);
    void remove(PhysicsBody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(VehicleController& vehicle);
    void remove(VehicleController& vehicle);
    void placed(PhysicsBody& body);
    void placed(Collider& collider);
    void velocityChanged(PhysicsBody& body);
    void sleepChanged(PhysicsBody& body);
    [[nodiscard]] bool sleeping(const PhysicsBody& body) const;
    // A kinematic body far from all it could meet: Bullet keeps its old place and does not read
    // its object until a review of rests wakes it.
    [[nodiscard]] bool resting(const PhysicsBody& body) const;

    // Code that moves the objects of kinematic bodies and leaves those of resting ones where
    // they were (a crowd far from the bus): it is told before the world reads their objects
    // (all of them before bodies are built, one body's before a review looks at it), so it can
    // place them first, and after a review.
    class LazyMover {
      public:
        virtual void placeObjects() = 0;
        // Places the object of `body` if it is one it moves.
        virtual void placeObjectOf(const PhysicsBody& body) = 0;
        virtual void restsReviewed() = 0;

      protected:
        ~LazyMover() = default;
    };
    void addLazyMover(LazyMover& mover);
    void removeLazyMover(LazyMover& mover);
    // The Bullet body behind a component, once the world has built it (null before).
    [[nodiscard]] btRigidBody* bulletBody(const PhysicsBody& body) const;
    [[nodiscard]] btDiscreteDynamicsWorld& bulletWorld() const;

    struct Impl;  // the Bullet objects, private to PhysicsWorld.cpp

  private:
    void runStep();
    void prepare();
    void collectContacts();
    void deliver();

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    VehicleSettings settings_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    double accumulator_ = 0;
    long long steps_ = 0;
};

}  // namespace owl
