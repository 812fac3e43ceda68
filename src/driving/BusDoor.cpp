#include "driving/BusDoor.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Math.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/Bus.h"
#include "driving/DropOffPassenger.h"
#include "driving/Passenger.h"
#include "physics/VehicleController.h"

namespace owl {

bool BusDoor::peopleAtDoor() const {
    const Bus* bus = object().getComponent<Bus>();
    const VehicleController* vehicle = object().getComponent<VehicleController>();
    if (!bus || !bus->door || !vehicle || std::abs(vehicle->speedKmh()) > kStandingKmh)
        return false;
    const Vec3 door = bus->door->position();
    const auto near = [&](const SceneObject& person) {
        const Vec3 apart = person.position() - door;
        return apart.x * apart.x + apart.z * apart.z < kReach * kReach;
    };
    bool found = false;
    engine().forEach<Passenger>(
        [&](Passenger& p) { found = found || (p.walking() && near(p.object())); });
    engine().forEach<DropOffPassenger>(
        [&](DropOffPassenger& p) { found = found || near(p.object()); });
    return found;
}

void BusDoor::onFrame() {
    const float target = peopleAtDoor() ? 1.0f : 0.0f;
    const float step = engine().time().deltaTime() / kSwingSeconds;
    if (openness_ != target) setOpenness(openness_ + std::clamp(target - openness_, -step, step));
}

void BusDoor::setOpenness(float openness) {
    openness_ = std::clamp(openness, 0.0f, 1.0f);
    // Eased, so the leaves start and stop softly.
    const float swing = kOpenDegrees * (0.5f - 0.5f * std::cos(openness_ * 3.14159265f));
    // The door is on the bus's +x side: turning about y by a negative angle brings the front
    // leaf's free (rear) edge out to +x, a positive one the rear leaf's free (front) edge.
    if (SceneObject* front = object().childNamed("doorLeafFront"))
        front->setLocalRotation(eulerDegrees(0.0f, -swing, 0.0f));
    if (SceneObject* rear = object().childNamed("doorLeafRear"))
        rear->setLocalRotation(eulerDegrees(0.0f, swing, 0.0f));
}

}  // namespace owl
