// The level run's controls: pause and resume, respawn, the scene changes, skip level and quit.
#include <algorithm>

#include "ads/AdsController.h"
#include "ads/DelayedLargeBanner.h"
#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/Bus.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "physics/PhysicsBody.h"
#include "physics/VehicleController.h"
#include "render/ChaseCamera.h"
#include "shell/AnimatorStates.h"
#include "shell/OverlayFade.h"
#include "shell/PrefKeys.h"
#include "shell/Widgets.h"
#include "store/PreferenceStore.h"
#include "ui/DrivingControls.h"
#include "ui/Slider.h"
#include "ui/SteeringWheel.h"

namespace owl {

namespace {

// Accepts a null bus, so callers can pass spawnedBus without testing it; the result is also null
// when the bus has no vehicle component.
VehicleController* vehicleOf(SceneObject* bus) {
    return bus ? bus->getComponent<VehicleController>() : nullptr;
}

}  // namespace

void GameplayManager::playClick() {
    if (GameplaySoundController::instance && GameplaySoundController::instance->click)
        GameplaySoundController::instance->click->play();
}

// Holds the run by taking control away from the bus and zeroing its linear velocity. The game
// clock is not touched here, and BGOff later waits in game time.
void GameplayManager::PauseButton() {
    const PreferenceStore& store = PreferenceStore::of(engine());
    // The sliders show the stored levels, with 1 for a level never stored. The mute below changes
    // only the volumes in force, so the stored levels survive the pause.
    if (musicSlider) musicSlider->setValue(store.getFloat(keys::MusicVolume, 1.0f));
    if (SFXSlider) SFXSlider->setValue(store.getFloat(keys::SFXVolume, 1.0f));
    // The click sound is not among the muted ones, so playClick can still be heard further down.
    MuteInGame();
    DisableHorn();
    if (VehicleController* vehicle = vehicleOf(spawnedBus)) vehicle->canControl = false;
    if (spawnedBus)
        if (auto* body = spawnedBus->getComponent<PhysicsBody>()) body->setLinearVelocity(Vec3(0));
    setActive(BG, true);
    showPanel(pauseMenu);
    resetBrakeButton();
    setActive(topUI, false);
    setActive(controllerButtons, false);
    playClick();
    if (AdsController* ads = AdsController::Instance()) ads->Nimbo_InterstitialMain_Ad();
    startRoutine(showLargeBannerSoon());
}

// Control of the bus returns at once, while the top bar, the driving controls and the sound wait
// for BGOff.
void GameplayManager::ResumeButton() {
    resetBrakeButton();
    cameraBackOnBus();
    DisableHorn();
    if (VehicleController* vehicle = vehicleOf(spawnedBus)) vehicle->canControl = true;
    playState(pauseMenu, animState::kMenuOff);
    startRoutine(BGOff());
    playClick();
    if (AdsController* ads = AdsController::Instance()) ads->Hide_LargeBanner();
}

TimedRoutine GameplayManager::BGOff() {
    // Gives the menu's closing state half a second of game time before the background behind it
    // disappears.
    co_await waitGameSeconds(0.5);
    setActive(BG, false);
    setActive(topUI, true);
    setActive(controllerButtons, true);
    // With a sound controller present, this call already ends by unmuting the bus; the direct call
    // after it covers a scene that has none.
    if (GameplaySoundController::instance) GameplaySoundController::instance->OnSoundVolumeChange();
    UnMuteInGame();
}

void GameplayManager::HomeButton() {
    resetBrakeButton();
    cameraBackOnBus();
    startRoutine(GoToHome());
    playClick();
    if (AdsController* ads = AdsController::Instance()) ads->Hide_LargeBanner();
}

void GameplayManager::ReplayButton() {
    resetBrakeButton();
    startRoutine(Restart());
    playClick();
    if (AdsController* ads = AdsController::Instance()) ads->Hide_LargeBanner();
}

void GameplayManager::NextLevelButton() {
    // The new selection must be stored before the scene changes, because onStart in the next
    // driving scene reads it to choose the level.
    PreferenceStore& store = PreferenceStore::of(engine());
    // From a level clamped out of an altered store, go on from the level actually played; the
    // last level has no next one, though random presses can reach this before its button hides.
    store.setInt(keys::SelectedLevel,
                 std::min(clampedLevel(store.getInt(keys::SelectedLevel, 0)) + 1, kLastLevelIndex));
    startRoutine(LoadNextLevel());
    playClick();
    if (AdsController* ads = AdsController::Instance()) ads->Hide_LargeBanner();
}

// Not a coroutine itself: it hands back the routine made by changeScene, as the next two methods
// do.
TimedRoutine GameplayManager::GoToHome() {
    return changeScene(1);
}
TimedRoutine GameplayManager::LoadNextLevel() {
    return changeScene(2);
}
TimedRoutine GameplayManager::Restart() {
    // Reloading the active scene replays the same level, since the stored selection is left as it
    // was.
    return changeScene(engine().activeScene());
}

TimedRoutine GameplayManager::changeScene(int buildIndex) {
    setActive(loadingScreen, true);
    co_await waitGameSeconds(0.7);
    if (AdsController* ads = AdsController::Instance()) ads->Show_SmallBanner();
    co_await waitRealSeconds(0.3);
    if (AdsController* ads = AdsController::Instance()) ads->Nimbo_InterstitialMain_Ad();
    co_await waitRealSeconds(3);
    if (AdsController* ads = AdsController::Instance()) ads->Hide_SmallBanner();
    engine().loadScene(buildIndex);
}

void GameplayManager::SkipLevelButton() {
    playClick();
    if (engine().app().reachable()) {
        // The reward number is stored before the video is requested, and only when the network is
        // reachable; otherwise the store stays unchanged and the connectivity menu opens.
        PreferenceStore::of(engine()).setInt(keys::RewardNumber, 7);
        if (AdsController* ads = AdsController::Instance()) ads->ShowRewardedVideo_InterstitialAd();
    } else {
        setActive(connectivityMenu, true);
    }
}

// Unlocks from the level actually being played, not from the stored selection. It does not change
// the scene: it swaps the skip button for the next-level button, and the player moves on from
// there.
void GameplayManager::GiveSkipLevelReward() {
    applyLevelUnlockRule(PreferenceStore::of(engine()), currentLevel);
    setActive(failedSkipLevelButton, false);
    setActive(failedNextLevelButton, true);
}

void GameplayManager::RespawnBus() {
    startRoutine(Respawn());
    playClick();
}

// The bus is stopped and moved while the black overlay covers the screen, and it starts again only
// after the fade, so the jump is hidden and the bus does not drive off unseen.
TimedRoutine GameplayManager::Respawn() {
    setActive(blackOverlay, true);
    float alpha = overlayAlpha(blackOverlay);
    Bus* bus = spawnedBus ? spawnedBus->getComponent<Bus>() : nullptr;
    if (bus) bus->StopBus();
    if (spawnedBus && respawnTransform)
        spawnedBus->place(respawnTransform->position(), respawnTransform->rotation());
    // Behind the bus at once, under the black, rather than sweeping over from where it was.
    if (ChaseCamera::instance && spawnedBus) ChaseCamera::instance->setTarget(spawnedBus);
    co_await fadeOverlay(blackOverlay, alpha, -0.1f, WaitKind::GameSeconds);
    setActive(blackOverlay, false);
    // The alpha is restored while the overlay is hidden, so the next respawn begins from full
    // black instead of the faded value.
    setOverlayAlpha(blackOverlay, 1.0f);
    if (bus) bus->StartBus();
}

void GameplayManager::ExitGame() {
    playClick();
    engine().app().quit();
}

// Does nothing unless the steering wheel is active together with its parents. PauseButton
// therefore resets the brake before it hides the driving controls; hiding first would skip the
// reset if the wheel sits under them.
void GameplayManager::resetBrakeButton() {
    DrivingControls* controls = DrivingControls::instance;
    if (controls && controls->steeringWheel &&
        controls->steeringWheel->object().activeInHierarchy())
        controls->resetBrakeButton();
}

void GameplayManager::cameraBackOnBus() {
    if (ChaseCamera::instance && Bus::instance)
        ChaseCamera::instance->setTarget(&Bus::instance->object());
}

}  // namespace owl
