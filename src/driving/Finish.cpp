#include "driving/Finish.h"

#include "ads/AdsController.h"
#include "ads/DelayedLargeBanner.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/Bus.h"
#include "driving/BusStop.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "physics/PhysicsBody.h"
#include "physics/VehicleController.h"
#include "shell/GameTags.h"
#include "shell/OverlayFade.h"
#include "shell/PrefKeys.h"
#include "shell/Widgets.h"
#include "store/PreferenceStore.h"

namespace owl {

Finish::AtTheStop Finish::atTheStop(int level) noexcept {
    if (level < 0 || level > kLastLevelIndex) return AtTheStop::Nothing;
    if (level % 3 == 0) return AtTheStop::Board;
    return level % 3 == 1 ? AtTheStop::GetOff : AtTheStop::Nothing;
}

void Finish::onTrigger(SceneObject& other) {
    GameplayManager* manager = GameplayManager::instance;
    if (other.tag() != tag::kPlayer || !manager) return;
    if (entered_) return;
    entered_ = true;
    PreferenceStore& store = PreferenceStore::of(engine());
    {
        // The level's finish and the next level's unlock are kept together.
        const auto together = store.group();
        store.setInt(levelFinishedKey(manager->currentLevel), 1);
        applyLevelUnlockRule(store, manager->currentLevel);
    }
    manager->DisableHorn();
    if (GameplaySoundController* sounds = GameplaySoundController::instance;
        sounds && sounds->reversing)
        sounds->reversing->stop();
    startRoutine(LaunchCinematic());
}

namespace {

// The fades of the cinematic, all in game time.
constexpr float kReveal = -0.1f;
constexpr float kCover = 0.1f;

// Stops the bus on the parking point with the driving panels away and the overlay up.
void parkAtStop(GameplayManager& manager, SceneObject* bus, const SceneObject* parking) {
    if (Bus* handle = bus ? bus->getComponent<Bus>() : nullptr) handle->StopBus();
    setActive(manager.topUI, false);
    setActive(manager.controllerButtons, false);
    setActive(manager.blackOverlay, true);
    if (!bus) return;
    if (auto* body = bus->getComponent<PhysicsBody>()) body->sleep();
    if (parking) bus->place(parking->position(), parking->rotation());
}

// Leaves only the given shot of the cut-scene cameras on. Each shot outranks the one before, so
// switching the earlier ones off keeps the view on the shot the cinematic means.
void showShot(SceneObject* cutSceneCameras, std::size_t shot) {
    if (!cutSceneCameras || shot >= cutSceneCameras->childCount()) return;
    for (std::size_t i = 0; i < cutSceneCameras->childCount(); ++i)
        if (i != shot) setActive(cutSceneCameras->child(i), false);
    setActive(cutSceneCameras->child(shot), true);
}

// The stop's chime, the engine off and the first cut-scene camera on, cut to behind the black.
void arrive(GameplayManager& manager, SceneObject* bus, GameplaySoundController* sounds,
            SceneObject* cutSceneCameras) {
    if (sounds && sounds->busStop) sounds->busStop->play();
    if (auto* vehicle = bus ? bus->getComponent<VehicleController>() : nullptr)
        vehicle->engineRunning = false;
    setActive(manager.CMBrain, true);
    showShot(cutSceneCameras, 0);
    setActive(cutSceneCameras, true);
}

[[nodiscard]] std::size_t shotCount(const SceneObject* cutSceneCameras) {
    return cutSceneCameras ? cutSceneCameras->childCount() : 0;
}

void boardOrDropPassengers(int level) {
    BusStop* stop = BusStop::instance;
    if (!stop) return;
    switch (Finish::atTheStop(level)) {
        case Finish::AtTheStop::Board:
            stop->BoardAtBusStop();
            break;
        case Finish::AtTheStop::GetOff:
            stop->startRoutine(stop->DropPassengers());
            break;
        case Finish::AtTheStop::Nothing:
            break;
    }
}

void showWinMenu(GameplayManager& manager, GameplaySoundController* sounds) {
    manager.MuteInGame();
    setActive(manager.BG, true);
    showPanel(manager.winMenu);
    if (sounds && sounds->win) sounds->win->play();
    if (AdsController* ads = AdsController::Instance()) ads->Nimbo_InterstitialMain_Ad();
}

}  // namespace

TimedRoutine Finish::LaunchCinematic() {
    GameplayManager* manager = GameplayManager::instance;
    if (!manager) co_return;
    SceneObject* bus = manager->spawnedBus;
    SceneObject* overlay = manager->blackOverlay;
    GameplaySoundController* sounds = GameplaySoundController::instance;

    parkAtStop(*manager, bus, object().child(0));
    // The three fades carry one alpha, read as the overlay comes up.
    float alpha = overlayAlpha(overlay);
    co_await waitGameSeconds(1);
    arrive(*manager, bus, sounds, cutSceneCameras);
    co_await fadeOverlay(overlay, alpha, kReveal, WaitKind::GameSeconds);
    // The shots: the first under the parking's black; a middle one glides in from it while the
    // stop is in view; the last is cut to under the cover and holds while the passengers move.
    const std::size_t shots = shotCount(cutSceneCameras);
    if (shots >= 3) showShot(cutSceneCameras, 1);
    co_await waitGameSeconds(2.5);
    co_await fadeOverlay(overlay, alpha, kCover, WaitKind::GameSeconds);
    if (shots >= 2) showShot(cutSceneCameras, shots - 1);
    co_await waitGameSeconds(1.5);
    co_await fadeOverlay(overlay, alpha, kReveal, WaitKind::GameSeconds);
    setActive(overlay, false);
    boardOrDropPassengers(manager->currentLevel);
    co_await waitGameSeconds(2);
    showWinMenu(*manager, sounds);
    startRoutine(showLargeBannerSoon());
}

}  // namespace owl
