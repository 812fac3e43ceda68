#include "physics/DrivingInput.h"

#include "core/Engine.h"
#include "core/SceneObject.h"

namespace owl {

DrivingInput& drivingInput(const Engine& engine) noexcept {
    return engine.findService<DrivingInputService>()->input;
}

bool drivingInputReachesVehicle(const Engine& engine) noexcept {
    const auto* service = engine.findService<DrivingInputService>();
    if (!service) return false;
    // A gate whose object went with its scene no longer holds anything back.
    const SceneObject* gate = service->shownWith;
    return !gate || gate->activeInHierarchy();
}

}  // namespace owl
