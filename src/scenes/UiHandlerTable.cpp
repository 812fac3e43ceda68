/*
 * Ties the handler names that buttons and sliders use to the functions they run, and answers
 * lookups on that table. A row belongs to one controller and can hold only that controller's kind
 * of function pointer, so small templates and lambdas adapt methods to the two signatures. The key
 * is name and controller together, because the volume handlers stand under both. menuCall and
 * drivingCall turn a name into a closure for a control: the menu's looks up the UIManager when it
 * runs, the driving scene's keeps the address of the manager it was given.
 */
#include "scenes/UiHandlerTable.h"

#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "driving/WatchAgain.h"
#include "menu/BestRunPlayer.h"
#include "menu/DesktopSettingsPage.h"
#include "menu/UIManager.h"
#include "scenes/CameraSwitch.h"

namespace owl {

namespace {

// Must stay negative: with 0 here, takesNumber() would report that these handlers accept the
// number 0.
constexpr int kNoNumber = -1;
// Levels count from 0, so this stands for fifteen of them; it has to move together with kLevels in
// UiLayoutFile.cpp.
constexpr int kHighestLevel = 14;
constexpr int kHighestBusArrow = 1;  // the garage's previous and next arrows

// With the method as a template argument, each instance is a plain function whose address fits the
// row's pointer. The number is dropped, since these methods take none.
template <void (UIManager::*Method)()>
void menu(UIManager& ui, std::optional<int>) {
    (ui.*Method)();
}

// The settings page's buttons, on the page when the menu has one.
template <void (DesktopSettingsPage::*Method)()>
void page(UIManager&, std::optional<int>) {
    // The page is looked up at the press, not when the table is built; without a page the press
    // does nothing.
    if (DesktopSettingsPage::instance) (DesktopSettingsPage::instance->*Method)();
}

template <void (GameplayManager::*Method)()>
void driving(GameplayManager& manager) {
    (manager.*Method)();
}

UiHandler onMenu(std::string_view name, void (*call)(UIManager&, std::optional<int>),
                 int highestNumber = kNoNumber) {
    return {name, UiController::Menu, highestNumber, call, nullptr};
}

// `call` may be null here, as for the pedals; drivingCall tests for that.
UiHandler onDriving(std::string_view name, void (*call)(GameplayManager&)) {
    return {name, UiController::Driving, kNoNumber, nullptr, call};
}

}  // namespace

const std::vector<UiHandler>& UiHandlerTable::all() {
    using M = UIManager;
    using G = GameplayManager;
    // Built once, on the first call, and not changed afterwards, so pointers into it stay good for
    // the rest of the program. The names are views of string literals, which live as long; a view
    // of a temporary string would dangle.
    static const std::vector<UiHandler> table = {
        onMenu("OpenExitMenu", menu<&M::OpenExitMenu>),
        onMenu("ExitMenuYesButton", menu<&M::ExitMenuYesButton>),
        onMenu("ExitMenuNoButton", menu<&M::ExitMenuNoButton>),
        onMenu("SettingsButton", menu<&M::SettingsButton>),
        onMenu("SettingsMenuBackButton", menu<&M::SettingsMenuBackButton>),
        onMenu("SettingsMeunResetButton", menu<&M::SettingsMeunResetButton>),
        onMenu("OnSFXVolumeChange", menu<&M::OnSFXVolumeChange>),
        onMenu("OnMusicVolumeChange", menu<&M::OnMusicVolumeChange>),
        onMenu("LevelMenuBackButton", menu<&M::LevelMenuBackButton>),
        onMenu("StoreMenuBackButton", menu<&M::StoreMenuBackButton>),
        onMenu("SelectLevelButton", menu<&M::SelectLevelButton>),
        // A level button stores its number as the chosen level.
        onMenu(
            "LevelMenuNextButton",
            [](M& ui, std::optional<int> level) { ui.LevelMenuNextButton(level.value_or(0)); },
            kHighestLevel),
        onMenu("GarageButton", menu<&M::GarageButton>),
        onMenu(
            "ChangeBus", [](M& ui, std::optional<int> arrow) { ui.ChangeBus(arrow.value_or(-1)); },
            kHighestBusArrow),
        onMenu("GarageMenuBackButton", menu<&M::GarageMenuBackButton>),
        onMenu("StoreButton", menu<&M::StoreButton>),
        onMenu("UnlockFullGame", menu<&M::UnlockFullGame>),
        onMenu("RemoveAds", menu<&M::RemoveAds>),
        onMenu("UnlockAllLevels", menu<&M::UnlockAllLevels>),
        onMenu("UnlockBus2", menu<&M::UnlockBus2>),
        onMenu("UnlockBus3", menu<&M::UnlockBus3>),
        onMenu("UpgradeBus", menu<&M::UpgradeBus>),
        onMenu("DisplaySettingsButton", page<&DesktopSettingsPage::DisplaySettingsButton>),
        onMenu("DisplaySettingsBackButton", page<&DesktopSettingsPage::DisplaySettingsBackButton>),
        onMenu("FullscreenButton", page<&DesktopSettingsPage::FullscreenButton>),
        onMenu("WindowSizeButton", page<&DesktopSettingsPage::WindowSizeButton>),
        onMenu("VsyncButton", page<&DesktopSettingsPage::VsyncButton>),
        onMenu("CameraViewButton", page<&DesktopSettingsPage::CameraViewButton>),
        onMenu("FrameRateButton", page<&DesktopSettingsPage::FrameRateButton>),
        onMenu("GhostBusButton", page<&DesktopSettingsPage::GhostBusButton>),
        onMenu(
            "WatchBestRunButton",
            [](M&, std::optional<int> level) {
                if (BestRunPlayer::instance)
                    BestRunPlayer::instance->WatchBestRunButton(level.value_or(0));
            },
            kHighestLevel),
        onMenu(
            "KeyBindingButton",
            [](M&, std::optional<int> action) {
                // Actions count from 0, so the row's limit is the action count minus one and
                // follows it when actions are added.
                if (DesktopSettingsPage::instance)
                    DesktopSettingsPage::instance->KeyBindingButton(action.value_or(0));
            },
            static_cast<int>(kBoundActionCount) - 1),
        onMenu("ConnectivityMenuOkButton",
               [](M& ui, std::optional<int>) {
                   if (ui.connectivityMenu) ui.connectivityMenu->setActive(false);
               }),
        onDriving("PauseButton", driving<&G::PauseButton>),
        onDriving("RespawnBus", driving<&G::RespawnBus>),
        onDriving("SwitchCamera",
                  [](G&) {
                      if (CameraSwitch::instance) CameraSwitch::instance->SwitchCamera();
                  }),
        onDriving("BrakePedal", nullptr),
        onDriving("ThrottlePedal", nullptr),
        onDriving("EnableHorn", driving<&G::EnableHorn>),
        onDriving("OnSFXVolumeChange", driving<&G::OnSFXVolumeChange>),
        onDriving("OnMusicVolumeChange", driving<&G::OnMusicVolumeChange>),
        onDriving("ResumeButton", driving<&G::ResumeButton>),
        onDriving("ReplayButton", driving<&G::ReplayButton>),
        onDriving("HomeButton", driving<&G::HomeButton>),
        onDriving("ExitGame", driving<&G::ExitGame>),
        onDriving("NextLevelButton", driving<&G::NextLevelButton>),
        onDriving("SkipLevelButton", driving<&G::SkipLevelButton>),
        onDriving("WatchAgainButton",
                  [](G&) {
                      if (WatchAgain::instance) WatchAgain::instance->WatchAgainButton();
                  }),
        onDriving("ConnectivityOkButton",
                  [](G& manager) {
                      if (manager.connectivityMenu) manager.connectivityMenu->setActive(false);
                  }),
    };
    return table;
}

// Both parts must match: "OnSFXVolumeChange" with Driving passes over the menu's row and returns
// the later one, while "PauseButton" with Menu gives null. Names compare exactly, so a UI file has
// to spell them as the table does.
const UiHandler* UiHandlerTable::find(std::string_view name, UiController controller) {
    for (const UiHandler& handler : all())
        if (handler.name == name && handler.controller == controller) return &handler;
    return nullptr;
}

std::function<void()> UiHandlerTable::menuCall(std::string_view name, std::optional<int> number) {
    const UiHandler* handler = find(name, UiController::Menu);
    // An unknown name gives a call that does nothing, so the result can be invoked without a test,
    // unlike drivingCall's.
    if (!handler) return [] {};
    // Copies the function pointer and number, so `name` need not outlive this call. The pointer
    // isn't tested when run: a menu row must always have a function.
    return [call = handler->onMenu, number] {
        if (UIManager* ui = UIManager::instance) call(*ui, number);
    };
}

std::function<void()> UiHandlerTable::drivingCall(std::string_view name, GameplayManager& manager) {
    const UiHandler* handler = find(name, UiController::Driving);
    // An unknown name also ends here. Invoking an empty std::function throws, so callers must test
    // the result first.
    if (!handler || !handler->onDriving) return {};
    // Only the address is kept, so the manager must outlive the control that holds this call.
    return [call = handler->onDriving, m = &manager] { call(*m); };
}

}  // namespace owl
