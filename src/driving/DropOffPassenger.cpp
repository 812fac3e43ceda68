#include "driving/DropOffPassenger.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "shell/AnimatorStates.h"
#include "shell/GameTags.h"
#include "shell/Widgets.h"

namespace owl {

void DropOffPassenger::onStart() {
    targetTransform = engine().findByTag(tag::kDropOffPoint);
    playState(&object(), animState::kWalk);
    startRoutine(DestroyPassenger());
}

void DropOffPassenger::onFrame() {
    if (!targetTransform) return;
    SceneObject& self = object();
    const Vec3 target = targetTransform->position();
    self.lookAt(target);
    self.setWorldPose(moveTowards(self.position(), target, 1.5f * engine().time().deltaTime()),
                      self.rotation());
}

TimedRoutine DropOffPassenger::DestroyPassenger() {
    co_await waitGameSeconds(2);
    engine().destroy(object());
}

}  // namespace owl
