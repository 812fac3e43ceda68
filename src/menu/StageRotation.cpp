/*
 * Adds the same small local turn on each frame, whatever its length.
 */
#include "menu/StageRotation.h"

#include "core/SceneObject.h"

namespace owl {

void StageRotation::onFrame() {
    object().rotateLocalEuler(0.0f, 0.0f, 0.2f);
}

}  // namespace owl
