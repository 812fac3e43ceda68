#include "physics/DrivingInput.h"

#include "core/Engine.h"

namespace owl {

DrivingInput& drivingInput(const Engine& engine) noexcept {
    return engine.findService<DrivingInputService>()->input;
}

}  // namespace owl
