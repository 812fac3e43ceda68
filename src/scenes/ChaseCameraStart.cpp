#include "scenes/ChaseCameraStart.h"

#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "render/ChaseCamera.h"

namespace owl {

void ChaseCameraStart::onStart() {
    auto* camera = object().getComponent<ChaseCamera>();
    if (camera && GameplayManager::instance)
        camera->setTarget(GameplayManager::instance->spawnedBus);
}

}  // namespace owl
