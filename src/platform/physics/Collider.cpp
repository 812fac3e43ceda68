/*
 * Ties a collider's life to the engine's physics world: joined on load, told of placements, left
 * once.
 */
#include "physics/Collider.h"

#include "core/SceneObject.h"
#include "physics/PhysicsWorld.h"

namespace owl {

void Collider::onLoad() {
    if (link_.world) return;
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->add(*this);
}

void Collider::onPlaced() {
    if (link_.world) link_.world->placed(*this);
}

void Collider::onDestroyed() {
    if (link_.world) link_.world->remove(*this);
}

Collider::~Collider() {
    // Already null after onDestroyed, because remove clears the link.
    if (link_.world) link_.world->remove(*this);
}

}  // namespace owl
