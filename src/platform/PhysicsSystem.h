#pragma once
// The engine's door to physics: stepped at a fixed rate inside the frame, reporting contacts
// to components after each step. Headless tests without physics run without one.
namespace owl {

class SceneObject;

class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    // Runs the fixed steps that fit into this frame's game time, then delivers the collision and
    // trigger callbacks queued during them.
    virtual void simulate(double frameDelta) = 0;
    // An object with bodies is about to be destroyed.
    virtual void objectDestroyed(SceneObject& object) { (void)object; }
};

}  // namespace owl
