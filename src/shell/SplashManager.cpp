/*
 * Waits in a routine, without blocking the frames, then loads scene 1.
 */
#include "shell/SplashManager.h"

#include "core/Engine.h"

namespace owl {

void SplashManager::onStart() {
    startRoutine(LoadGame());
}

TimedRoutine SplashManager::LoadGame() {
    co_await waitGameSeconds(3.0);
    engine().loadScene(1);
}

}  // namespace owl
