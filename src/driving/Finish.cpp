#include "driving/Finish.h"

#include "ads/AdsController.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "driving/Bus.h"
#include "driving/BusStop.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "driving/Panels.h"
#include "physics/PhysicsBody.h"
#include "physics/VehicleController.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

void Finish::onTrigger(SceneObject& other) {
    GameplayManager* manager = GameplayManager::instance;
    if (other.tag() != "Player" || !manager) return;
    if (entered_) return;
    entered_ = true;
    PreferenceStore& store = PreferenceStore::of(engine());
    store.setInt(levelFinishedKey(manager->currentLevel), 1);
    applyLevelUnlockRule(store, manager->currentLevel);
    manager->DisableHorn();
    if (GameplaySoundController* sounds = GameplaySoundController::instance;
        sounds && sounds->reversing)
        sounds->reversing->stop();
    startRoutine(LaunchCinematic());
}

TimedRoutine Finish::LaunchCinematic() {
    GameplayManager* manager = GameplayManager::instance;
    if (!manager) co_return;
    SceneObject* bus = manager->spawnedBus;
    SceneObject* overlay = manager->blackOverlay;
    GameplaySoundController* sounds = GameplaySoundController::instance;

    // 1. Park.
    if (Bus* handle = bus ? bus->getComponent<Bus>() : nullptr) handle->StopBus();
    setActive(manager->topUI, false);
    setActive(manager->controllerButtons, false);
    setActive(overlay, true);
    float alpha = overlayAlpha(overlay);
    if (bus) {
        if (auto* body = bus->getComponent<PhysicsBody>()) body->sleep();
        if (const SceneObject* parking = object().child(0))
            bus->place(parking->position(), parking->rotation());
    }
    co_await waitGameSeconds(1);

    // 2. Arrive.
    if (sounds && sounds->busStop) sounds->busStop->play();
    if (auto* vehicle = bus ? bus->getComponent<VehicleController>() : nullptr)
        vehicle->engineRunning = false;
    setActive(manager->CMBrain, true);
    setActive(cutSceneCameras, true);
    std::int32_t steps = 0;
    co_await waitGameSeconds(0.05);

    // 3. Reveal, 4. cover, 7. reveal again: ten fade steps 0.05 s apart.
    auto fadeStep = [&](float change) {
        alpha += change;
        setOverlayAlpha(overlay, alpha);
        ++steps;
    };
    for (;;) {
        fadeStep(-0.1f);
        if (steps >= 10) break;
        co_await waitGameSeconds(0.05);
    }
    co_await waitGameSeconds(2.5);
    steps = 0;
    co_await waitGameSeconds(0.05);
    for (;;) {
        fadeStep(0.1f);
        if (steps >= 10) break;
        co_await waitGameSeconds(0.05);
    }
    co_await waitGameSeconds(1.5);
    steps = 0;
    co_await waitGameSeconds(0.05);
    for (;;) {
        fadeStep(-0.1f);
        if (steps >= 10) break;
        co_await waitGameSeconds(0.05);
    }
    setActive(overlay, false);
    const int level = manager->currentLevel;
    if (BusStop* stop = BusStop::instance; stop && level >= 0 && level <= kLastLevelIndex) {
        switch (level % 3) {
            case 0:
                stop->BoardAtBusStop();
                break;
            case 1:
                stop->startRoutine(stop->DropPassengers());
                break;
            default:
                break;
        }
    }
    co_await waitGameSeconds(2);

    // 8. Win.
    manager->MuteInGame();
    setActive(manager->BG, true);
    showPanel(manager->winMenu);
    if (sounds && sounds->win) sounds->win->play();
    if (AdsController* ads = AdsController::Instance()) ads->Nimbo_InterstitialMain_Ad();
    startRoutine(ShowLargeBanner());
}

TimedRoutine Finish::ShowLargeBanner() {
    co_await waitGameSeconds(0.7);
    if (AdsController* ads = AdsController::Instance()) ads->Show_LargeBanner();
}

}  // namespace owl
