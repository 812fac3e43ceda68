#include "driving/Bus.h"

#include "ads/AdsController.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "driving/Panels.h"
#include "physics/PhysicsBody.h"
#include "physics/VehicleController.h"

namespace owl {

Bus::~Bus() {
    if (instance == this) instance = nullptr;
}

void Bus::onStart() {
    instance = this;
    isGameFailed = false;
}

void Bus::StopBus() {
    if (auto* vehicle = object().getComponent<VehicleController>()) vehicle->canControl = false;
    if (auto* body = object().getComponent<PhysicsBody>()) body->setLinearVelocity(Vec3(0.0f));
}

void Bus::StartBus() {
    if (auto* vehicle = object().getComponent<VehicleController>()) vehicle->canControl = true;
}

void Bus::onCollision(SceneObject& other) {
    GameplayManager* manager = GameplayManager::instance;
    if (other.tag() != "Fail" || isGameFailed || !manager) return;
    const float r = manager->remainingHits;
    if (r > 1.0f) {
        manager->remainingHits = r - 1.0f;
        manager->writeHitsGauge(false);
        return;
    }
    if (r > 0.0f) manager->remainingHits = r - 1.0f;
    manager->writeHitsGauge(false);
    manager->MuteInGame();
    StopBus();
    manager->DisableHorn();
    if (GameplaySoundController* sounds = GameplaySoundController::instance;
        sounds && sounds->reversing)
        sounds->reversing->stop();
    isGameFailed = true;
    startRoutine(GameOver());
}

TimedRoutine Bus::GameOver() {
    GameplayManager* manager = GameplayManager::instance;
    if (!manager) co_return;
    setActive(manager->controllerButtons, false);
    setActive(manager->topUI, false);
    setActive(manager->blackOverlay, true);
    float alpha = overlayAlpha(manager->blackOverlay);
    co_await waitGameSeconds(1);
    std::int32_t steps = 0;
    co_await waitRealSeconds(0.05);
    for (;;) {
        alpha -= 0.1f;
        setOverlayAlpha(manager->blackOverlay, alpha);
        ++steps;
        if (steps >= 10) break;
        co_await waitRealSeconds(0.05);
    }
    setActive(manager->blackOverlay, false);
    setActive(manager->BG, true);
    showPanel(manager->failMenu);
    if (GameplaySoundController* sounds = GameplaySoundController::instance; sounds && sounds->fail)
        sounds->fail->play();
    if (AdsController* ads = AdsController::Instance()) ads->Nimbo_InterstitialMain_Ad();
    startRoutine(ShowLargeBanner());
}

TimedRoutine Bus::ShowLargeBanner() {
    co_await waitGameSeconds(0.7);
    if (AdsController* ads = AdsController::Instance()) ads->Show_LargeBanner();
}

}  // namespace owl
