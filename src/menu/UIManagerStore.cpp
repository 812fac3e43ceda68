// The store: unlocks paid for with watched rewarded videos. Requests store the reward number
// and ask the ad controller for a video; grants advance the counters and unlock at the target.
#include <limits>

#include "ads/AdsController.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "menu/BusTuningTable.h"
#include "menu/UIManager.h"
#include "menu/UISoundController.h"
#include "shell/AnimatorStates.h"
#include "shell/PrefKeys.h"
#include "shell/StoreUnlocks.h"
#include "shell/Widgets.h"
#include "store/PreferenceStore.h"

namespace owl {

namespace {

// In row order: full game, all levels, bus 2, bus 3, remove ads.
constexpr const auto& kRows = kStoreUnlocks;
constexpr int kFullGameRow = 0, kAllLevelsRow = 1, kBus2Row = 2, kBus3Row = 3, kRemoveAdsRow = 4;

// One more than a stored count; an altered store may hold the largest int, which stays.
int plusOne(int value) {
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}

// Adds one to a counter and returns the new value.
int advance(PreferenceStore& store, std::string_view key) {
    const int value = plusOne(store.getInt(key, 0));
    store.setInt(key, value);
    return value;
}

}  // namespace

void UIManager::markRowUnlocked(int row) {
    setActive(entryAt(storeMenuAdIndicators, row), false);
    setText(entryAt(storeMenuTitleTexts, row), "UNLOCKED");
    setInteractable(entryAt(storeMenuButtons, row), false);
    setActive(entryAt(storeMenuAdCounters, row), false);
}

bool UIManager::allUnlocked() const {
    const PreferenceStore& store = PreferenceStore::of(engine());
    return store.getInt(keys::Bus2Lock, 1) == 0 && store.getInt(keys::Bus3Lock, 1) == 0 &&
           store.getInt(keys::UnlockLevel, 0) == kLastLevelIndex &&
           store.getInt(keys::AdsRemoved, 0) == 1;
}

void UIManager::setStoreCounter(int row) {
    const StoreUnlock& r = kRows[row];
    setText(entryAt(storeMenuAdCounters, row),
            std::to_string(PreferenceStore::of(engine()).getInt(r.counterKey, 0)) + "/" +
                std::to_string(r.target));
}

void UIManager::StoreButton() {
    const PreferenceStore& store = PreferenceStore::of(engine());
    if (store.getInt(keys::Bus2Lock, 1) == 0) markRowUnlocked(kBus2Row);
    if (store.getInt(keys::Bus3Lock, 1) == 0) markRowUnlocked(kBus3Row);
    if (store.getInt(keys::UnlockLevel, 0) == kLastLevelIndex) markRowUnlocked(kAllLevelsRow);
    if (store.getInt(keys::AdsRemoved, 0) == 1) markRowUnlocked(kRemoveAdsRow);
    if (allUnlocked()) markRowUnlocked(kFullGameRow);
    for (int row : {kFullGameRow, kRemoveAdsRow, kAllLevelsRow, kBus2Row, kBus3Row})
        setStoreCounter(row);
    openOverMainMenu(storeMenu);
    UISoundController::playClick();
}

void UIManager::requestReward(int rewardNumber) {
    UISoundController::playClick();
    if (!engine().app().reachable()) {
        setActive(connectivityMenu, true);
        return;
    }
    PreferenceStore::of(engine()).setInt(keys::RewardNumber, rewardNumber);
    if (AdsController* a = ads()) a->ShowRewardedVideo_InterstitialAd();
}

void UIManager::UnlockFullGame() {
    requestReward(1);
}
void UIManager::RemoveAds() {
    requestReward(2);
}
void UIManager::UnlockAllLevels() {
    requestReward(3);
}
void UIManager::UnlockBus2() {
    requestReward(4);
}
void UIManager::UnlockBus3() {
    requestReward(5);
}
void UIManager::UpgradeBus() {
    requestReward(6);
}

void UIManager::GiveUnlockFullGameReward() {
    PreferenceStore& store = PreferenceStore::of(engine());
    const int counter = advance(store, keys::UnlockFullGameAdCounter);
    setStoreCounter(kFullGameRow);
    if (counter != kRows[kFullGameRow].target) return;
    markRowUnlocked(kFullGameRow);
    markRowUnlocked(kAllLevelsRow);
    store.setInt(keys::UnlockLevel, kLastLevelIndex);
    markRowUnlocked(kBus2Row);
    store.setInt(keys::Bus2Lock, 0);
    setActive(bus2Lock, false);
    markRowUnlocked(kBus3Row);
    store.setInt(keys::Bus3Lock, 0);
    setActive(bus3Lock, false);
    markRowUnlocked(kRemoveAdsRow);
    if (AdsController* a = ads()) a->Hide_LargeBanner();
    if (AdsController* a = ads()) a->Hide_SmallBanner();
    store.setInt(keys::AdsRemoved, 1);
}

void UIManager::GiveRemoveAdsReward() {
    PreferenceStore& store = PreferenceStore::of(engine());
    const int counter = advance(store, keys::RemoveAdsAdCounter);
    setStoreCounter(kRemoveAdsRow);
    if (counter != kRows[kRemoveAdsRow].target) return;
    markRowUnlocked(kRemoveAdsRow);
    if (AdsController* a = ads()) a->Hide_LargeBanner();
    if (AdsController* a = ads()) a->Hide_SmallBanner();
    store.setInt(keys::AdsRemoved, 1);
    if (allUnlocked()) markRowUnlocked(kFullGameRow);
}

void UIManager::GiveUnlockAllLevelsReward() {
    PreferenceStore& store = PreferenceStore::of(engine());
    const int counter = advance(store, keys::UnlockAllLevelsAdCounter);
    setStoreCounter(kAllLevelsRow);
    if (counter != kRows[kAllLevelsRow].target) return;
    markRowUnlocked(kAllLevelsRow);
    store.setInt(keys::UnlockLevel, kLastLevelIndex);
    if (allUnlocked()) markRowUnlocked(kFullGameRow);
}

void UIManager::GiveUnlockBus2Reward() {
    unlockBus(2);
}
void UIManager::GiveUnlockBus3Reward() {
    unlockBus(3);
}

void UIManager::unlockBus(int busNumber) {
    PreferenceStore& store = PreferenceStore::of(engine());
    const bool second = busNumber == 2;
    const int row = second ? kBus2Row : kBus3Row;
    const int counter = advance(store, kRows[row].counterKey);
    setStoreCounter(row);
    setText(entryAt(garageMenuAdCounters, busNumber - 1),
            std::to_string(counter) + "/" + std::to_string(kRows[row].target));
    if (counter != kRows[row].target) return;
    markRowUnlocked(row);
    store.setInt(second ? keys::Bus2Lock : keys::Bus3Lock, 0);
    setActive(second ? bus2Lock : bus3Lock, false);
    // The garage may be on the other, still locked bus, or on a fully upgraded one: neither is
    // offered for upgrade, and a locked bus is never stored as the one to drive.
    const bool fullyUpgraded =
        store.getInt(busUpgradedKey(busIndex + 1), 0) >= BusTuningTable::kTopLevel;
    if (selectable(busIndex) && !fullyUpgraded) setActive(busUpgradeButton, true);
    setActive(second ? bus2UnlockButton : bus3UnlockButton, false);
    if (selectable(busIndex)) store.setInt(keys::SelectedBus, busIndex);
    if (allUnlocked()) markRowUnlocked(kFullGameRow);
}

void UIManager::GiveUpgradeBusReward() {
    PreferenceStore& store = PreferenceStore::of(engine());
    const std::string key = busUpgradedKey(busIndex + 1);
    const int level = plusOne(store.getInt(key));
    // A second video asked for before the first one's grant, or a bus changed while it played,
    // can grant on a bus already at the top: it stays there.
    if (level > BusTuningTable::kTopLevel) return;
    store.setInt(key, level);
    if (busIndex >= 0 && busIndex < BusTuningTable::kBuses && level >= 1 &&
        level <= BusTuningTable::kTopLevel)
        applyTuning(busIndex, level);
}

}  // namespace owl
