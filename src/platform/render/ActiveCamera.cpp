#include "render/ActiveCamera.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "render/Camera.h"

namespace owl {

void ActiveCamera::step(const Time& time, double realSeconds) {
    (void)realSeconds;
    const Camera* winner = choice_.update(engine_, time.realTime());
    if (winner == current_) return;
    // The renderer blends only from a view it already had; the first camera is a cut.
    const float blend = current_ && winner ? winner->blendSeconds : 0.0f;
    current_ = winner;
    if (winner)
        engine_.trace().line("camera").str("object", winner->object().path()).num("blend", blend);
}

void ActiveCamera::objectDestroyed(SceneObject& object) {
    // A destroyed camera is never compared again: a new one may take its address.
    if (current_ && &current_->object() == &object) current_ = nullptr;
}

}  // namespace owl
