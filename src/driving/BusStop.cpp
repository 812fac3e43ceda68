/*
 * Passes the bus's arrival on to the waiting group, or puts new passengers out at its door. The
 * latest stop to start is the one reached through `instance`.
 */
#include "driving/BusStop.h"

#include "core/Engine.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "driving/Passenger.h"
#include "shell/GameTags.h"

namespace owl {

BusStop::~BusStop() {
    // A newer stop may have registered since, so only the current holder clears the pointer.
    if (instance == this) instance = nullptr;
}

void BusStop::onStart() {
    instance = this;
}

void BusStop::BoardAtBusStop() {
    SceneObject* group = object().child(0);
    if (!group) return;
    for (std::size_t i = 0; i < group->childCount(); ++i)
        if (auto* passenger = group->child(i)->getComponent<Passenger>()) passenger->BusArrived();
}

TimedRoutine BusStop::DropPassengers() {
    // Looks up the manager and the door on each call, as either may change during the 1 s wait.
    // The pick is drawn with bounds 0 and 4, so a list of fewer than four lets nobody off.
    auto letOff = [this] {
        const GameplayManager* manager = GameplayManager::instance;
        SceneObject* door = engine().findByTag(tag::kDoor);
        if (!manager || !door || manager->dropOffPassengers.size() < 4) return;
        const int pick = engine().random().range(0, 4);
        const SceneObject* chosen = manager->dropOffPassengers[static_cast<std::size_t>(pick)];
        // Out of the door onto the kerb, upright, facing the way the bus faces.
        Vec3 heading = door->forward();
        heading.y = 0.0f;
        if (chosen) engine().instantiate(*chosen, door->position(), lookRotation(heading));
    };
    letOff();
    co_await waitGameSeconds(1);
    letOff();
}

void BusStop::DropAtBusStop() {
    startRoutine(DropPassengers());
}

}  // namespace owl
