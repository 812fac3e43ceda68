#include "scenes/ChaseCameraStart.h"

#include "driving/GameplayManager.h"
#include "render/ChaseCamera.h"
#include "core/SceneObject.h"

namespace owl {

void ChaseCameraStart::onStart() {
    auto* camera = object().getComponent<ChaseCamera>();
    if (camera && GameplayManager::instance)
        camera->setTarget(GameplayManager::instance->spawnedBus);
}

}  // namespace owl
