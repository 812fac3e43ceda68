/*
 * Turns the parent bus's speed and steering into the wheel's local rotation each frame.
 */
#include "driving/BusWheel.h"

#include <cmath>

#include "core/Engine.h"
#include "core/Math.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "physics/VehicleController.h"

namespace owl {

void BusWheel::onFrame() {
    SceneObject* bus = object().parent();
    const VehicleController* vehicle = bus ? bus->getComponent<VehicleController>() : nullptr;
    if (!vehicle) return;
    const float metres = vehicle->speedKmh() / 3.6f * engine().time().deltaTime();
    // At 36 km/h a 0.02 s frame covers 0.2 m, which on a 0.5 m radius is 0.4 rad, about 23
    // degrees.
    rolled_ = std::fmod(rolled_ + glm::degrees(metres / radius), 360.0f);
    const float steer = steers ? vehicle->steerDegrees() : 0.0f;
    // The roll applies first, then the steer; swapped, the steering axis would roll with the
    // wheel.
    object().setLocalRotation(eulerDegrees(0.0f, steer, 0.0f) * eulerDegrees(rolled_, 0.0f, 0.0f));
}

}  // namespace owl
