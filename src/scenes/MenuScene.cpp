#include "scenes/MenuScene.h"

#include "scenes/BusTemplates.h"

#include <map>

#include "menu/LevelManager.h"
#include "menu/StageRotation.h"
#include "menu/UIManager.h"
#include "menu/UISoundController.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/PhysicsBody.h"
#include "platform/Scrollbar.h"
#include "platform/Text.h"
#include "platform/VehicleController.h"
#include "scenes/SurvivingObjects.h"
#include "scenes/UiBuilder.h"
#include "shell/FPSCounter.h"
#include "shell/LoadingScreen.h"

namespace owl {

namespace {

constexpr int kBuses = 3;
constexpr int kLevels = 15;

// The handler each control of ui.json names, called on the scene's controller.
UiBuilder::Binder menuBinder() {
    using Plain = void (UIManager::*)();
    static const std::map<std::string, Plain> plain = {
        {"OpenExitMenu", &UIManager::OpenExitMenu},
        {"ExitMenuYesButton", &UIManager::ExitMenuYesButton},
        {"ExitMenuNoButton", &UIManager::ExitMenuNoButton},
        {"SettingsButton", &UIManager::SettingsButton},
        {"SettingsMenuBackButton", &UIManager::SettingsMenuBackButton},
        {"SettingsMeunResetButton", &UIManager::SettingsMeunResetButton},
        {"OnSFXVolumeChange", &UIManager::OnSFXVolumeChange},
        {"OnMusicVolumeChange", &UIManager::OnMusicVolumeChange},
        {"LevelMenuBackButton", &UIManager::LevelMenuBackButton},
        {"StoreMenuBackButton", &UIManager::StoreMenuBackButton},
        {"SelectLevelButton", &UIManager::SelectLevelButton},
        {"GarageButton", &UIManager::GarageButton},
        {"GarageMenuBackButton", &UIManager::GarageMenuBackButton},
        {"StoreButton", &UIManager::StoreButton},
        {"UnlockFullGame", &UIManager::UnlockFullGame},
        {"RemoveAds", &UIManager::RemoveAds},
        {"UnlockAllLevels", &UIManager::UnlockAllLevels},
        {"UnlockBus2", &UIManager::UnlockBus2},
        {"UnlockBus3", &UIManager::UnlockBus3},
        {"UpgradeBus", &UIManager::UpgradeBus},
    };
    // Controls are built before the controller; they reach it when they are used.
    return [](const std::string& handler, std::optional<int> arg) -> std::function<void()> {
        if (handler == "LevelMenuNextButton")
            return [level = arg.value_or(0)] {
                if (UIManager* ui = UIManager::instance) ui->LevelMenuNextButton(level);
            };
        if (handler == "ChangeBus")
            return [button = arg.value_or(-1)] {
                if (UIManager* ui = UIManager::instance) ui->ChangeBus(button);
            };
        if (handler == "ConnectivityMenuOkButton")
            return [] {
                if (UIManager* ui = UIManager::instance)
                    if (ui->connectivityMenu) ui->connectivityMenu->setActive(false);
            };
        const auto it = plain.find(handler);
        if (it == plain.end()) return [] {};
        return [method = it->second] {
            if (UIManager* ui = UIManager::instance) (ui->*method)();
        };
    };
}

}  // namespace

void buildMenuScene(Engine& engine, const AdsConfig& ads, const UiLayoutFile& ui) {
    addAdsControllerObject(engine, ads);
    addBackgroundMusicObject(engine);

    // The garage stage: a turntable carrying the display models, closed at first.
    SceneObject& garage = engine.createObject("garage");
    garage.setActive(false);
    SceneObject& turntable = garage.addChild("turntable");
    turntable.addComponent<StageRotation>();
    std::vector<SceneObject*> models;
    for (int i = 0; i < kBuses; ++i) {
        SceneObject& model = turntable.addChild("buses" + std::to_string(i));
        model.setActive(false);
        models.push_back(&model);
    }

    UiBuilder panels(engine, menuBinder());
    panels.build(ui.menu);

    SceneObject& controllers = engine.createObject("UIManager");
    UIManager& menu = controllers.addComponent<UIManager>();
    menu.mainMenu = &panels["mainMenu"];
    menu.levelsMenu = &panels["levelsMenu"];
    menu.garageMenu = &panels["garageMenu"];
    menu.exitMenu = &panels["exitMenu"];
    menu.connectivityMenu = &panels["connectivityMenu"];
    menu.settingsMenu = &panels["settingsMenu"];
    menu.storeMenu = &panels["storeMenu"];
    menu.loadingScreen = &panels["loadingScreen"];
    menu.bus2Lock = &panels["bus2Lock"];
    menu.bus3Lock = &panels["bus3Lock"];
    menu.nextBusButton = &panels["nextBusButton"];
    menu.previousBusButton = &panels["previousBusButton"];
    menu.BG = &panels["BG"];
    menu.buses = models;
    menu.busPrefabs = ensureBusTemplates(engine);
    menu.storeMenuAdIndicators = panels.list("storeMenuAdIndicators", 5);
    menu.garageMenuAdCounters = panels.list("garageMenuAdCounters", 3);
    menu.storeMenuAdCounters = panels.list("storeMenuAdCounters", 5);
    menu.storeMenuTitleTexts = panels.list("storeMenuTitleTexts", 5);
    menu.storeMenuButtons = panels.list("storeMenuButtons", 5);
    menu.busUpgradeButton = &panels["busUpgradeButton"];
    menu.bus2UnlockButton = &panels["bus2UnlockButton"];
    menu.bus3UnlockButton = &panels["bus3UnlockButton"];
    menu.axleSlider = &panels["axleSlider"];
    menu.engineSlider = &panels["engineSlider"];
    menu.brakeSlider = &panels["brakeSlider"];
    menu.garage = &garage;
    menu.SFXSlider = &panels["SFXSlider"];
    menu.musicSlider = &panels["musicSlider"];

    SceneObject& sounds = engine.createObject("UISoundController");
    auto& bgMusic = sounds.addChild("BGMusic").addComponent<AudioSource>("music", true);
    auto& click = sounds.addChild("click").addComponent<AudioSource>("click");
    auto& engineStart = sounds.addChild("engineStart").addComponent<AudioSource>("engineStart");
    sounds.addComponent<UISoundController>(&bgMusic, &click, &engineStart);

    // The level list lives in its panel, so it loads when the panel first opens.
    panels["levelsMenu"].addComponent<LevelManager>(
        panels.list("allLevelsLock", kLevels), panels.list("successEffect", kLevels),
        ui.scrollValue, panels["scrollbar"].getComponent<Scrollbar>());
    panels["loadingScreen"].addComponent<LoadingScreen>(
        panels["loadingText"].getComponent<Text>());
    panels["fpsText"].addComponent<FPSCounter>(panels["fpsText"].getComponent<Text>());
}

}  // namespace owl
