#include "driving/TrafficWheel.h"

#include "core/Math.h"
#include "core/SceneObject.h"

namespace owl {

void TrafficWheel::onFrame() {
    // The same turn every frame: worked out once, not per wheel and frame.
    static const Quat turn = eulerDegrees(6.0f, 0.0f, 0.0f);
    object().setLocalRotation(object().localRotation() * turn);
}

}  // namespace owl
