/*
 * Turns touches on the pedals and the wheel into the engine's driving input. The pedal bindings
 * made in onStart() set a held flag and call write(), which sends the whole state at once;
 * onFrame() calls it too while the wheel is held or off centre.
 */
#include "ui/DrivingControls.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/DrivingInput.h"
#include "ui/Button.h"
#include "ui/SteeringWheel.h"

namespace owl {

DrivingControls::~DrivingControls() {
    // Another instance may have taken the slot in onLoad(), so only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void DrivingControls::onLoad() {
    instance = this;
}

void DrivingControls::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void DrivingControls::onStart() {
    if (brakeButton) {
        brakeButtonPosition_ = brakeButton->object().localPosition();
        brakeButton->bind("BrakePedal", [this] {
            brakeHeld_ = true;
            write();
        });
        brakeButton->onRelease([this] {
            brakeHeld_ = false;
            write();
        });
    }
    if (throttleButton) {
        throttleButton->bind("ThrottlePedal", [this] {
            throttleHeld_ = true;
            write();
        });
        throttleButton->onRelease([this] {
            throttleHeld_ = false;
            write();
        });
    }
}

void DrivingControls::resetBrakeButton() {
    if (brakeButton) brakeButton->object().setLocalPosition(brakeButtonPosition_);
}

void DrivingControls::onFrame() {
    // The wheel springs back over several frames after the touch ends.
    if (!steeringWheel) return;
    const bool turning = steeringWheel->held() || steeringWheel->angle() != 0.0f;
    // steering_ allows one more write after the wheel comes to rest, which sends the centred
    // steer.
    if (turning || steering_) write();
    steering_ = turning;
}

void DrivingControls::write() {
    DrivingInput& input = drivingInput(engine());
    // Both pedals go out on each call, so a brake press alone also sets the throttle to 0.
    input.throttle = throttleHeld_ ? 1.0f : 0.0f;
    input.brake = brakeHeld_;
    if (steeringWheel) input.steer = steeringWheel->steer();
}

}  // namespace owl
