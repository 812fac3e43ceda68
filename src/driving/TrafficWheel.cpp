#include "driving/TrafficWheel.h"

#include "core/SceneObject.h"

namespace owl {

void TrafficWheel::onFrame() {
    const Vec3 here = object().position();
    if (!placed_) {
        last_ = here;
        placed_ = true;
        return;
    }
    const SceneObject* car = object().parent();
    const Vec3 heading = car ? car->forward() : object().forward();
    const float moved = glm::dot(here - last_, heading);
    last_ = here;
    // A jump (a respawn at the path's start) is not a roll.
    if (moved == 0.0f || moved * moved > 25.0f) return;
    const Quat roll = eulerDegrees(glm::degrees(moved / radius), 0.0f, 0.0f);
    object().setLocalRotation(object().localRotation() * roll);
}

}  // namespace owl
