/*
 * Holds a passenger still until BusArrived() records where the bus door is and sets startMoving;
 * each later frame steps it over the ground towards that point, and touching a trigger tagged as
 * the door destroys it.
 */
#include "driving/Passenger.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/Bus.h"
#include "driving/GameplayManager.h"
#include "driving/GroundWalk.h"
#include "shell/AnimatorStates.h"
#include "shell/GameTags.h"
#include "shell/Widgets.h"

namespace owl {

namespace {

// Walking pace of passengers, units per second.
constexpr float kWalkSpeed = 1.5f;

}  // namespace

void Passenger::onStart() {
    startMoving = false;
}

void Passenger::BusArrived() {
    const GameplayManager* manager = GameplayManager::instance;
    const Bus* bus =
        manager && manager->spawnedBus ? manager->spawnedBus->getComponent<Bus>() : nullptr;
    // The door's position is taken once, on this call, so a door that moves afterwards is not
    // followed.
    if (bus && bus->door) doorPos = bus->door->position();
    playState(&object(), animState::kWalk);
    startMoving = true;
}

void Passenger::onFrame() {
    if (!startMoving) return;
    walkOnGroundTowards(object(), doorPos, kWalkSpeed * engine().time().deltaTime());
}

void Passenger::onTrigger(SceneObject& other) {
    if (other.tag() == tag::kDoor) engine().destroy(object());
}

}  // namespace owl
