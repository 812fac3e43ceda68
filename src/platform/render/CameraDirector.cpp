/*
 * Turns the camera picked by choice_ into this frame's view and eases from one camera to the next.
 * update() finds the winner, starts a blend or a cut when it changed, and stores the result in
 * last_, where the next blend starts. With no winner it repeats last_.
 */
#include "render/CameraDirector.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "render/Camera.h"

namespace owl {

namespace {

CameraView viewOf(const Camera& camera) {
    const SceneObject& object = camera.object();
    return {object.position() + camera.shake, object.rotation(), camera.fieldOfView,
            camera.nearClip, camera.farClip};
}

CameraView mix(const CameraView& a, const CameraView& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
            glm::mix(a.fieldOfView, b.fieldOfView, t), glm::mix(a.nearClip, b.nearClip, t),
            glm::mix(a.farClip, b.farClip, t)};
}

}  // namespace

std::optional<CameraView> CameraDirector::update(const Engine& engine) {
    const double now = const_cast<Engine&>(engine).time().realTime();
    const Camera* winner = choice_.update(engine, now);
    if (!winner) {
        // Forgetting the camera makes the next winner cut in instead of blending, even if it is
        // the same one.
        current_ = nullptr;
        return last_;
    }
    if (winner != current_) {
        if (last_ && current_ && winner->blendSeconds > 0) {
            // During a blend last_ is itself a mixed view, so switching again continues from there
            // without a jump.
            blendFrom_ = *last_;
            blendStart_ = now;
            blendSeconds_ = winner->blendSeconds;
        } else {
            blendSeconds_ = 0;
        }
        current_ = winner;
    }
    CameraView view = viewOf(*winner);
    if (blendSeconds_ > 0) {
        const float t =
            std::clamp(static_cast<float>((now - blendStart_) / blendSeconds_), 0.0f, 1.0f);
        // Smoothstep eases both ends: t = 0.25 gives a weight of about 0.16.
        if (t >= 1.0f)
            blendSeconds_ = 0;
        else
            view = mix(blendFrom_, view, t * t * (3.0f - 2.0f * t));
    }
    last_ = view;
    return view;
}

}  // namespace owl
