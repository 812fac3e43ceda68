#pragma once
// A component's registration with the physics world. A copy (template instantiation) starts
// unregistered: the copy registers itself when the scene loads it.
#include <cstddef>

namespace owl {

class PhysicsWorld;

struct PhysicsLink {
    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) noexcept {}
    PhysicsLink& operator=(const PhysicsLink&) noexcept { return *this; }
    PhysicsWorld* world = nullptr;
    bool active = false;   // in the Bullet world (its object is active)
    std::size_t slot = 0;  // its place in the world's list of its kind
};

}  // namespace owl
