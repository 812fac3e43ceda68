/*
 * Copies the state of the vehicle controller on the same object to the glow of child lamps found
 * by name. All eight lamps are written each frame, so none keeps a stale colour.
 */
#include "driving/BusLights.h"

#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "physics/VehicleController.h"
#include "render/MeshShape.h"

namespace owl {

void BusLights::light(const char* lamp, Color glow) const {
    if (SceneObject* part = object().childNamed(lamp))
        if (auto* shape = part->getComponent<MeshShape>()) shape->emissive = glow;
}

void BusLights::onFrame() {
    const VehicleController* vehicle = object().getComponent<VehicleController>();
    const bool braking = vehicle && vehicle->braking();
    const bool reversing = vehicle && vehicle->direction() == -1;
    const float steer = vehicle ? vehicle->steerDegrees() : 0.0f;
    // Runs round a 0.7 s cycle, lit for the first 0.35 s: from 0.68 s, a 0.05 s frame wraps it to
    // 0.03 s. It runs on while no indicator is wanted, so a first flash can be cut short.
    blink_ = std::fmod(blink_ + engine().time().deltaTime(), 2.0f * kBlinkSeconds);
    const bool blinkOn = blink_ < kBlinkSeconds;
    // Positive steering turns the front wheels towards the bus's +x side.
    const bool towardsPlusX = steer > kHardSteerDegrees, towardsMinusX = steer < -kHardSteerDegrees;
    for (const char* tail : {"tailLightLeft", "tailLightRight"})
        light(tail, braking ? kBrakeGlow : kTailGlow);
    for (const char* lamp : {"reverseLightLeft", "reverseLightRight"})
        light(lamp, reversing ? kReverseGlow : kOff);
    const Color minusX = towardsMinusX && blinkOn ? kIndicatorGlow : kOff;
    const Color plusX = towardsPlusX && blinkOn ? kIndicatorGlow : kOff;
    light("indicatorFrontLeft", minusX);
    light("indicatorRearLeft", minusX);
    light("indicatorFrontRight", plusX);
    light("indicatorRearRight", plusX);
}

}  // namespace owl
