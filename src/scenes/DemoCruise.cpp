/*
 * Advances its object along z each frame, clamps sideways steering to 4 either side and wraps at
 * the end.
 */
#include "scenes/DemoCruise.h"

#include "platform/Engine.h"

namespace owl {

void DemoCruise::onFrame() {
    SceneObject& bus = object();
    const DrivingInput& input = engine().drivingInput();
    const float step = (speed + 7.0f * input.throttle) * engine().time().deltaTime();
    Vec3 p = bus.position();
    p.z += step;
    p.x = glm::clamp(p.x + input.steer * 3.0f * engine().time().deltaTime(), -4.0f, 4.0f);
    // Any overshoot past endZ is dropped.
    if (p.z > endZ) p.z = startZ;
    bus.setWorldPose(p, bus.rotation());
}

}  // namespace owl
