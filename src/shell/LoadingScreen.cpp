/*
 * Runs a routine that cycles three texts, 0.2 game seconds each.
 */
#include "shell/LoadingScreen.h"

#include "core/SceneObject.h"
#include "ui/Text.h"

namespace owl {

void LoadingScreen::onStart() {
    startRoutine(PlayTextAnimation());
}

TimedRoutine LoadingScreen::PlayTextAnimation() {
    static constexpr const char* kFrames[] = {"LOADING.", "LOADING..", "LOADING..."};
    // Tested once per cycle, so a full round of texts takes 0.6 game seconds between checks.
    while (object().activeInHierarchy()) {
        for (const char* frame : kFrames) {
            if (loadingText_) loadingText_->setText(frame);
            co_await waitGameSeconds(0.2);
        }
    }
}

}  // namespace owl
