/*
 * Ties a component's timed routines to its object's engine.
 */
#include "core/Component.h"

#include "core/Engine.h"
#include "core/SceneObject.h"

namespace owl {

Component::~Component() {
    // A copy not yet attached has no object, hence the null test.
    if (object_ && !object_->isTemplate()) object_->engine().stopRoutines(*this);
}

Engine& Component::engine() const noexcept {
    return object_->engine();
}

void Component::startRoutine(TimedRoutine routine) {
    engine().startRoutine(*this, std::move(routine));
}

}  // namespace owl
