#pragma once
// The menu scene's controller: every panel of the scene and every handler its buttons call,
// the main menu, settings and exit (UIManager.cpp), the garage (UIManagerGarage.cpp), the level
// start (UIManager.cpp) and the store of unlocks earned by rewarded videos (UIManagerStore.cpp),
// whose grants the ad controller's reward dispatch calls through StoreRewardGrants.
#include <cstdint>
#include <vector>

#include "ads/StoreRewardGrants.h"
#include "core/Component.h"
#include "core/InstanceOf.h"

namespace owl {

class AdsController;

class UIManager : public ComponentOf<UIManager>,
                  public InstanceOf<UIManager>,
                  public StoreRewardGrants {
  public:
    UIManager() = default;
    ~UIManager() override;

    // --- Fields, in declared order; the scene fills the references and lists ---

    ObjectRef mainMenu;
    ObjectRef levelsMenu;
    ObjectRef garageMenu;
    ObjectRef exitMenu;
    ObjectRef connectivityMenu;
    ObjectRef settingsMenu;
    ObjectRef storeMenu;
    ObjectRef loadingScreen;
    ObjectRef bus2Lock;
    ObjectRef bus3Lock;
    ObjectRef nextBusButton;
    ObjectRef previousBusButton;
    ObjectRef BG;
    std::vector<ObjectRef> buses;       // the display models on the garage stage
    std::vector<ObjectRef> busPrefabs;  // the templates the driving scene copies
    std::int32_t busIndex = 0;          // the bus shown in the garage
    std::vector<ObjectRef> storeMenuAdIndicators;
    // 0 upgrade counter, 1 second-bus unlock counter, 2 third-bus unlock counter.
    std::vector<ObjectRef> garageMenuAdCounters;
    std::vector<ObjectRef> storeMenuAdCounters;
    std::vector<ObjectRef> storeMenuTitleTexts;
    std::vector<ObjectRef> storeMenuButtons;
    ObjectRef busUpgradeButton;
    ObjectRef bus2UnlockButton;
    ObjectRef bus3UnlockButton;
    ObjectRef axleSlider;
    ObjectRef engineSlider;
    ObjectRef brakeSlider;
    ObjectRef garage;
    ObjectRef SFXSlider;
    ObjectRef musicSlider;

    void onLoad() override;
    void onStart() override;
    // The network watch: the connectivity menu comes up while the network is unreachable.
    void onFrame() override;

    // --- Main menu, settings and exit ---
    void OpenExitMenu();
    void ExitMenuYesButton();
    void ExitMenuNoButton();
    void SettingsButton();
    void SettingsMenuBackButton();
    void SettingsMeunResetButton();
    void OnSFXVolumeChange();
    void OnMusicVolumeChange();
    void LevelMenuBackButton();
    void StoreMenuBackButton();

    // --- Level selection ---
    void SelectLevelButton();
    void LevelMenuNextButton(int level);

    // --- Garage ---
    void GarageButton();
    // 0 shows the previous bus, 1 the next; any other value only refreshes the display.
    void ChangeBus(int button);
    void GarageMenuBackButton();

    // --- Store: requests store a reward number and ask for a rewarded ad ---
    void StoreButton();
    void UnlockFullGame();
    void RemoveAds();
    void UnlockAllLevels();
    void UnlockBus2();
    void UnlockBus3();
    void UpgradeBus();
    // Grants, called by the reward dispatch when a rewarded ad counts as watched.
    void GiveUnlockFullGameReward() override;
    void GiveRemoveAdsReward() override;
    void GiveUnlockAllLevelsReward() override;
    void GiveUnlockBus2Reward() override;
    void GiveUnlockBus3Reward() override;
    void GiveUpgradeBusReward() override;

  private:
    TimedRoutine ShowSmallBanner();
    TimedRoutine StartGame();

    [[nodiscard]] static AdsController* ads();
    // A menu slides in over the main menu, which slides out (and stays active); back reverses it.
    void openOverMainMenu(SceneObject* panel);
    void backToMainMenu(SceneObject* panel);

    // The garage refresh steps.
    void selectionStep();
    void arrowStep();
    void busLockStep(int busNumber, SceneObject* padlock, SceneObject* unlockButton);
    void tuningStep();
    // Writes a bus tuning row into the template and the bars; true when the row exists.
    bool applyTuning(int bus, int level);
    [[nodiscard]] SceneObject* displayModel(int index) const;
    [[nodiscard]] bool selectable(int bus) const;

    // The store's steps.
    void requestReward(int rewardNumber);
    void markRowUnlocked(int row);
    [[nodiscard]] bool allUnlocked() const;
    void setStoreCounter(int row);
    void unlockBus(int busNumber);
};

}  // namespace owl
