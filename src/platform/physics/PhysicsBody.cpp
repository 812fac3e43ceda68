/*
 * Links a body to the physics world and keeps its velocity and sleep wish in its own fields. Each
 * setter writes the field first, then tells the world, which reads it from there; without a world
 * the value waits until the Bullet body is built.
 */
#include "physics/PhysicsBody.h"

#include "core/SceneObject.h"
#include "physics/PhysicsWorld.h"

namespace owl {

void PhysicsBody::onLoad() {
    // A second load must not register the body twice.
    if (link_.world) return;
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->add(*this);
}

void PhysicsBody::onPlaced() {
    if (link_.world) link_.world->placed(*this);
}

void PhysicsBody::onDestroyed() {
    if (link_.world) link_.world->remove(*this);
}

PhysicsBody::~PhysicsBody() {
    if (link_.world) link_.world->remove(*this);
}

void PhysicsBody::setLinearVelocity(const Vec3& velocity) {
    linearVelocity_ = velocity;
    if (link_.world) link_.world->velocityChanged(*this);
}

void PhysicsBody::setAngularVelocity(const Vec3& velocity) {
    angularVelocity_ = velocity;
    if (link_.world) link_.world->velocityChanged(*this);
}

void PhysicsBody::sleep() {
    sleepRequested_ = true;
    if (link_.world) link_.world->sleepChanged(*this);
}

void PhysicsBody::wakeUp() {
    sleepRequested_ = false;
    if (link_.world) link_.world->sleepChanged(*this);
}

bool PhysicsBody::isSleeping() const {
    // Unregistered, a body can only answer with what was last asked of it.
    return link_.world ? link_.world->sleeping(*this) : sleepRequested_;
}

}  // namespace owl
