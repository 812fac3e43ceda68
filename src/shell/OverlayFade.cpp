/*
 * Steps an overlay's alpha in a coroutine, publishing the running value through the caller's
 * variable.
 */
#include "shell/OverlayFade.h"

#include "shell/Widgets.h"

namespace owl {

namespace {
constexpr int kFadeSteps = 10;
constexpr double kFadeStepSeconds = 0.05;
}  // namespace

// `alpha` is a reference used across suspensions, so the caller's variable must outlive the
// routine.
TimedRoutine fadeOverlay(SceneObject* overlay, float& alpha, float change, WaitKind clock) {
    const WaitAwaiter betweenSteps{{clock, kFadeStepSeconds}};
    co_await betweenSteps;
    for (int step = 1;; ++step) {
        alpha += change;
        setOverlayAlpha(overlay, alpha);
        // Leaving before the wait makes the whole fade 0.05 + 9 x 0.05 = 0.5 seconds.
        if (step >= kFadeSteps) break;
        co_await betweenSteps;
    }
}

}  // namespace owl
