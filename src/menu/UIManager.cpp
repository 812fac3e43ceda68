/*
 * Runs the menu scene's main panels, volume settings, level choice and banner timing. Most button
 * handlers swap a panel with the main menu through openOverMainMenu or backToMainMenu and play the
 * click. The volume handlers write the preference store first and then have UISoundController
 * reread it, so the store is what the two share. Work that has to wait, such as bringing a banner
 * back or loading the next scene, runs in routines that the handlers start.
 */
#include "menu/UIManager.h"

#include <algorithm>
#include <cstdint>

#include "ads/AdsController.h"
#include "ads/DelayedLargeBanner.h"
#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "menu/LevelManager.h"
#include "menu/UISoundController.h"
#include "shell/AnimatorStates.h"
#include "shell/PrefKeys.h"
#include "shell/Widgets.h"
#include "store/PreferenceStore.h"
#include "ui/Slider.h"

namespace owl {

UIManager::~UIManager() {
    // Cleared only while it still points here, so a controller that has since taken its place
    // stays registered.
    if (instance == this) instance = nullptr;
}

void UIManager::onLoad() {
    instance = this;
    StoreRewardGrants::registerGrants(this);
}

void UIManager::onStart() {
    // Only an altered store holds a bus past the lists; the garage then opens on the nearest.
    const int last = std::max(static_cast<int>(buses.size()) - 1, 0);
    // With three buses last is 2, so a stored 7 becomes 2 and a stored -1 becomes 0. The max above
    // keeps last at 0 for an empty list, since std::clamp needs an upper bound no lower than its
    // lower one.
    busIndex = std::clamp(PreferenceStore::of(engine()).getInt(keys::SelectedBus, 0), 0, last);
    showPanel(mainMenu);
    if (AdsController* a = ads()) a->Show_SmallBanner();
}

void UIManager::onFrame() {
    // This only opens the menu: it is not closed here when the network returns, and closing it
    // while still unreachable brings it back on the next frame.
    if (!engine().app().reachable() && connectivityMenu && !connectivityMenu->activeSelf())
        connectivityMenu->setActive(true);
}

// ---------------------------------------------------------------- helpers

AdsController* UIManager::ads() {
    return AdsController::Instance();
}

void UIManager::openOverMainMenu(SceneObject* panel) {
    showPanel(panel);
    hidePanel(mainMenu);
}

void UIManager::backToMainMenu(SceneObject* panel) {
    playState(mainMenu, animState::kMenuOn);
    hidePanel(panel);
}

// ---------------------------------------------------------------- exit and settings

void UIManager::OpenExitMenu() {
    openOverMainMenu(exitMenu);
    UISoundController::playClick();
    if (AdsController* a = ads()) a->Hide_SmallBanner();
    startRoutine(showLargeBannerSoon());
}

void UIManager::ExitMenuNoButton() {
    backToMainMenu(exitMenu);
    UISoundController::playClick();
    if (AdsController* a = ads()) a->Hide_LargeBanner();
    startRoutine(ShowSmallBanner());
}

void UIManager::ExitMenuYesButton() {
    UISoundController::playClick();
    engine().app().quit();
}

void UIManager::SettingsButton() {
    openOverMainMenu(settingsMenu);
    const PreferenceStore& store = PreferenceStore::of(engine());
    // A volume that was never stored reads as 1.0, the same level the reset button writes.
    setSliderValue(musicSlider, store.getFloat(keys::MusicVolume, 1.0f));
    setSliderValue(SFXSlider, store.getFloat(keys::SFXVolume, 1.0f));
    UISoundController::playClick();
    if (AdsController* a = ads()) a->Nimbo_InterstitialMain_Ad();
    if (AdsController* a = ads()) a->Hide_SmallBanner();
    startRoutine(showLargeBannerSoon());
}

void UIManager::SettingsMenuBackButton() {
    backToMainMenu(settingsMenu);
    UISoundController::playClick();
    if (AdsController* a = ads()) a->Hide_LargeBanner();
    startRoutine(ShowSmallBanner());
}

void UIManager::SettingsMeunResetButton() {
    PreferenceStore& store = PreferenceStore::of(engine());
    {
        // The braces end the group before the sound controller rereads the two values below.
        const auto together = store.group();
        store.setFloat(keys::SFXVolume, 1.0f);
        store.setFloat(keys::MusicVolume, 1.0f);
    }
    if (UISoundController* sounds = UISoundController::instance) {
        sounds->OnSoundVolumeChange();
        sounds->OnMusicVolumeChange();
    }
    setSliderValue(SFXSlider, 1.0f);
    setSliderValue(musicSlider, 1.0f);
    UISoundController::playClick();
}

// Stores the value before notifying, because the sound controller is passed no volume and reads it
// from the store. Without a slider the stored volume stays as it was.
void UIManager::OnSFXVolumeChange() {
    auto* slider = SFXSlider ? SFXSlider->getComponent<Slider>() : nullptr;
    if (!slider) return;
    PreferenceStore::of(engine()).setFloat(keys::SFXVolume, slider->value());
    if (UISoundController::instance) UISoundController::instance->OnSoundVolumeChange();
}

void UIManager::OnMusicVolumeChange() {
    auto* slider = musicSlider ? musicSlider->getComponent<Slider>() : nullptr;
    if (!slider) return;
    PreferenceStore::of(engine()).setFloat(keys::MusicVolume, slider->value());
    if (UISoundController::instance) UISoundController::instance->OnMusicVolumeChange();
}

void UIManager::LevelMenuBackButton() {
    backToMainMenu(levelsMenu);
    UISoundController::playClick();
}

void UIManager::StoreMenuBackButton() {
    backToMainMenu(storeMenu);
    UISoundController::playClick();
}

TimedRoutine UIManager::ShowSmallBanner() {
    const AdsController* asked = ads();
    // The count is taken before the wait so that a later hide can be noticed: if it was 3 and
    // reads 4 afterwards, the routine ends without showing the banner. The controller is fetched
    // again after the wait instead of keeping the earlier pointer.
    const std::uint64_t hidesBefore = asked ? asked->smallBannerHides() : 0;
    co_await waitGameSeconds(0.7);
    // A panel opened again before the banner was due hid it: it stays hidden over that panel.
    if (AdsController* a = ads(); a && a->smallBannerHides() == hidesBefore) a->Show_SmallBanner();
}

// ---------------------------------------------------------------- level selection

void UIManager::SelectLevelButton() {
    // The panel is active before LevelManager is used, so one inside it has loaded by then.
    openOverMainMenu(levelsMenu);
    if (LevelManager* levels = LevelManager::instance) {
        // Every level is locked first and ActiveUnlockLevels then opens those up to the stored
        // one. Swapping the two steps would leave them all locked.
        for (SceneObject* lock : levels->allLevelsLock) {
            if (!lock) continue;
            lock->setActive(true);
            setInteractable(lock->parent(), false);
        }
        levels->ActiveUnlockLevels();
    }
    UISoundController::playClick();
}

void UIManager::LevelMenuNextButton(int level) {
    PreferenceStore::of(engine()).setInt(keys::SelectedLevel, level);
    setActive(loadingScreen, true);
    startRoutine(StartGame());
    if (UISoundController* sounds = UISoundController::instance)
        if (sounds->engineStart) sounds->engineStart->play();
}

// Loads the scene about four real seconds after the start: 1.0 before the interstitial is asked
// for and 3.0 after it. The small banner is hidden just before the load.
TimedRoutine UIManager::StartGame() {
    co_await waitRealSeconds(1.0);
    if (AdsController* a = ads()) a->Nimbo_InterstitialMain_Ad();
    co_await waitRealSeconds(3.0);
    if (AdsController* a = ads()) a->Hide_SmallBanner();
    engine().loadScene(2);
}

}  // namespace owl
