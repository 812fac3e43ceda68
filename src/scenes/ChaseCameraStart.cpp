#include "scenes/ChaseCameraStart.h"

#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "physics/VehicleController.h"
#include "render/ChaseCamera.h"
#include "render/CockpitCamera.h"

namespace owl {

void ChaseCameraStart::onStart() {
    auto* camera = object().getComponent<ChaseCamera>();
    if (!camera || !GameplayManager::instance) return;
    SceneObject* bus = GameplayManager::instance->spawnedBus;
    // Framed for the bus the player drives, so a long or tall one does not hide the road.
    if (bus) {
        if (auto* vehicle = bus->getComponent<VehicleController>()) {
            camera->frameBus(vehicle->definition.size.z, vehicle->definition.size.y);
            if (cockpit) cockpit->frameBus(vehicle->definition.size.z, vehicle->definition.size.y);
        }
    }
    camera->setTarget(bus);
    if (cockpit) cockpit->setTarget(bus);
}

}  // namespace owl
