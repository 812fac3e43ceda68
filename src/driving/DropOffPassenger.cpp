/*
 * Walks the passenger from its first frame while a routine started alongside counts down to its
 * removal, whether or not it has arrived.
 */
#include "driving/DropOffPassenger.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/GroundWalk.h"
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
    // Without a drop-off point it stays where it appeared until the routine removes it.
    if (!targetTransform) return;
    walkOnGroundTowards(object(), targetTransform->position(), 1.5f * engine().time().deltaTime());
}

TimedRoutine DropOffPassenger::DestroyPassenger() {
    co_await waitGameSeconds(2);
    engine().destroy(object());
}

}  // namespace owl
