#include "driving/TrafficWheel.h"

#include "platform/SceneObject.h"

namespace owl {

void TrafficWheel::onFrame() {
    object().rotateLocalEuler(6.0f, 0.0f, 0.0f);
}

}  // namespace owl
