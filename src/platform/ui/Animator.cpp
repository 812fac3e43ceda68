/*
 * Stores the state's name with the real time of the call, then traces it with the object's path.
 */
#include "ui/Animator.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Trace.h"

namespace owl {

void Animator::play(std::string state) {
    state_ = std::move(state);
    startedAt_ = engine().time().realTime();
    engine().trace().line("anim").str("object", object().path()).str("state", state_);
}

}  // namespace owl
