#include "core/Component.h"

#include "core/Engine.h"
#include "core/SceneObject.h"

namespace owl {

SceneObject* CloneMap::map(SceneObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
}

Component::~Component() {
    if (object_ && !object_->isTemplate()) object_->engine().stopRoutines(*this);
}

Engine& Component::engine() const noexcept {
    return object_->engine();
}

void Component::startRoutine(TimedRoutine routine) {
    engine().startRoutine(*this, std::move(routine));
}

}  // namespace owl
