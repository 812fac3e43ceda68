/*
 * Counts the bus's hits on obstacles and ends the run when the allowance is used up. onCollision()
 * lowers the count kept by GameplayManager; the last hit stops the bus, silences the run and
 * starts the GameOver() routine, which fades over to the fail menu. The isGameFailed flag, cleared
 * in onStart(), lets this happen once per run.
 */
#include "driving/Bus.h"

#include "ads/AdsController.h"
#include "ads/DelayedLargeBanner.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "physics/PhysicsBody.h"
#include "physics/VehicleController.h"
#include "render/HitSparks.h"
#include "shell/GameTags.h"
#include "shell/OverlayFade.h"
#include "shell/Widgets.h"

namespace owl {

// Cleared only if it still points here, so destroying an old bus does not unset a newer one that
// has already started.
Bus::~Bus() {
    if (instance == this) instance = nullptr;
}

void Bus::onStart() {
    instance = this;
    isGameFailed = false;
}

// Zeroes the linear velocity but leaves rotation alone; a missing component is skipped.
void Bus::StopBus() {
    if (auto* vehicle = object().getComponent<VehicleController>()) {
        vehicle->canControl = false;
        vehicle->resetGearbox();
    }
    if (auto* body = object().getComponent<PhysicsBody>()) body->setLinearVelocity(Vec3(0.0f));
}

// Gives back control alone: the speed and gear that StopBus() reset are not restored.
void Bus::StartBus() {
    if (auto* vehicle = object().getComponent<VehicleController>()) vehicle->canControl = true;
}

void Bus::onCollision(SceneObject& other) {
    GameplayManager* manager = GameplayManager::instance;
    if (other.tag() != tag::kFail || isGameFailed || !manager) return;
    if (auto* sparks = object().getComponent<HitSparks>()) sparks->strike(other.position());
    // With 3 hits left, the first two leave 2 and then 1 and play goes on; the third takes the
    // count to 0 and fails the run. A count already at 0 fails on the next hit without going
    // negative.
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
    // From here further collisions return early, so GameOver() is not started twice.
    isGameFailed = true;
    startRoutine(GameOver());
}

// Runs across frames: controls are hidden at once, the overlay holds for one game second, then
// fades before the menu appears.
TimedRoutine Bus::GameOver() {
    GameplayManager* manager = GameplayManager::instance;
    if (!manager) co_return;
    setActive(manager->controllerButtons, false);
    setActive(manager->topUI, false);
    setActive(manager->blackOverlay, true);
    float alpha = overlayAlpha(manager->blackOverlay);
    co_await waitGameSeconds(1);
    // The failure reveals in real time.
    co_await fadeOverlay(manager->blackOverlay, alpha, -0.1f, WaitKind::RealSeconds);
    setActive(manager->blackOverlay, false);
    setActive(manager->BG, true);
    showPanel(manager->failMenu);
    if (GameplaySoundController* sounds = GameplaySoundController::instance; sounds && sounds->fail)
        sounds->fail->play();
    // Comes after the menu is up; without an ads controller this step is skipped.
    if (AdsController* ads = AdsController::Instance()) ads->Nimbo_InterstitialMain_Ad();
    startRoutine(showLargeBannerSoon());
}

}  // namespace owl
