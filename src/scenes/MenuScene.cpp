/*
 * Builds the whole menu scene in one pass: the garage stage with its display buses, the panels
 * from the UI layout, and then the controllers that work on them. The order matters, because the
 * controllers are handed references to objects that must already exist. Panels are looked up by
 * name, so a panel renamed in the layout must be renamed here too. Several panels are shared, such
 * as settingsMenu, which both the UIManager and the settings page hold.
 */
#include "scenes/MenuScene.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "menu/BestRunPlayer.h"
#include "menu/DesktopSettingsPage.h"
#include "menu/LevelManager.h"
#include "menu/StageRotation.h"
#include "menu/UIManager.h"
#include "menu/UISoundController.h"
#include "render/Camera.h"
#include "render/LightSource.h"
#include "render/MeshShape.h"
#include "scenes/BusTemplates.h"
#include "scenes/SaveNoticeObject.h"
#include "scenes/SurvivingObjects.h"
#include "scenes/UiBuilder.h"
#include "scenes/UiHandlerTable.h"
#include "shell/FPSCounter.h"
#include "shell/LoadingScreen.h"
#include "ui/Icon.h"
#include "ui/Scrollbar.h"
#include "ui/Text.h"

namespace owl {

namespace {

// Raising this is not enough to add a bus: the UIManager has separate lock and unlock members for
// buses 2 and 3, which need partners for a fourth.
constexpr int kBuses = 3;
// Has to agree with LevelCatalog::kLevelCount, since the locks, stars and weather icons are
// fetched for this many levels.
constexpr int kLevels = 15;

// The garage around the turntable: floor, back wall, lamps and the camera that looks at the bus.
void buildGarageSet(SceneObject& garage) {
    auto& floor = garage.addChild("floor").addComponent<MeshShape>(
        ShapeKind::Plane, Vec3(60.0f, 0.0f, 60.0f), Color{0.12f, 0.12f, 0.14f, 1});
    floor.wetRoad = true;
    SceneObject& wall = garage.addChild("backWall");
    wall.setLocalPosition(Vec3(0.0f, 0.0f, 14.0f));
    auto& panel = wall.addComponent<MeshShape>(ShapeKind::Box, Vec3(60.0f, 16.0f, 0.5f),
                                               Color{0.16f, 0.17f, 0.22f, 1});
    // 8 is half the wall's height of 16, so a box centred on its object is lifted until its foot
    // is at floor height.
    panel.offset = Vec3(0.0f, 8.0f, 0.0f);
    panel.litWindows = true;
    garage.addChild("stage").addComponent<MeshShape>(ShapeKind::Cylinder, Vec3(16.0f, 0.3f, 16.0f),
                                                     Color{0.22f, 0.22f, 0.26f, 1});
    // Two lamps stand on the camera's side of the turntable and the third between it and the back
    // wall, so the bus is lit from the front and from behind.
    const Vec3 lamps[] = {{-7.0f, 9.0f, -4.0f}, {7.0f, 9.0f, -4.0f}, {0.0f, 10.0f, 8.0f}};
    int n = 0;
    for (const Vec3& at : lamps) {
        SceneObject& lamp = garage.addChild("lamp" + std::to_string(n++));
        lamp.setLocalPosition(at);
        // The direction is target minus position, the target being 1.5 above the middle of the
        // stage. The first lamp gets (7, -7.5, 4), which points inward and down.
        lamp.setLocalRotation(lookRotation(Vec3(0.0f, 1.5f, 0.0f) - at));
        auto& light = lamp.addComponent<LightSource>(LightKind::Spot, Color{1.0f, 0.9f, 0.75f, 1},
                                                     30.0f, 2.2f);
        light.spotAngle = 70.0f;
    }
    SceneObject& view = garage.addChild("garageCamera");
    const Vec3 eye(11.0f, 4.5f, -14.0f);
    view.setLocalPosition(eye);
    // Aims at the same point as the lamps: the direction is (-11, -3, 14), a slight look down
    // across the turntable towards the back wall.
    view.setLocalRotation(lookRotation(Vec3(0.0f, 1.5f, 0.0f) - eye));
    auto& camera = view.addComponent<Camera>();
    camera.priority = 5;
    camera.blendSeconds = 0.0f;
}

}  // namespace

void buildMenuScene(Engine& engine, const AdsConfig& ads, const UiLayoutFile& ui) {
    addAdsControllerObject(engine, ads);
    addBackgroundMusicObject(engine);

    // The garage stage: a turntable carrying the display models, closed at first. The turntable
    // turns about its own z axis, so it lies with z pointing up and the models stand back up on it.
    SceneObject& garage = engine.createObject("garage");
    garage.setActive(false);
    buildGarageSet(garage);
    SceneObject& turntable = garage.addChild("turntable");
    turntable.setLocalRotation(eulerDegrees(-90.0f, 0.0f, 0.0f));
    turntable.addComponent<StageRotation>();
    std::vector<SceneObject*> models;
    // The index ties things together: model i is dressed as bus i and becomes entry i of
    // menu.buses, so the order of this loop must be kept.
    for (int i = 0; i < kBuses; ++i) {
        SceneObject& model = turntable.addChild("buses" + std::to_string(i));
        model.setLocalRotation(eulerDegrees(90.0f, 0.0f, 0.0f));
        // Every model starts hidden, so activating the garage alone shows an empty turntable.
        model.setActive(false);
        dressBusModel(model, i);
        models.push_back(&model);
    }

    UiBuilder panels(engine, &UiHandlerTable::menuCall);
    // Has to run before the lookups by name below, which find what it builds.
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
    // Two separate sets: `buses` are the display models on the turntable, while `busPrefabs` are
    // the templates from ensureBusTemplates.
    menu.buses = refsTo(models);
    menu.busPrefabs = refsTo(ensureBusTemplates(engine));
    // The four store lists are fetched with 5 entries each and the garage counters with 3. A
    // further store item means raising all four store counts and adding its entries to the layout.
    menu.storeMenuAdIndicators = refsTo(panels.list("storeMenuAdIndicators", 5));
    menu.garageMenuAdCounters = refsTo(panels.list("garageMenuAdCounters", 3));
    menu.storeMenuAdCounters = refsTo(panels.list("storeMenuAdCounters", 5));
    menu.storeMenuTitleTexts = refsTo(panels.list("storeMenuTitleTexts", 5));
    menu.storeMenuButtons = refsTo(panels.list("storeMenuButtons", 5));
    menu.busUpgradeButton = &panels["busUpgradeButton"];
    menu.bus2UnlockButton = &panels["bus2UnlockButton"];
    menu.bus3UnlockButton = &panels["bus3UnlockButton"];
    menu.axleSlider = &panels["axleSlider"];
    menu.engineSlider = &panels["engineSlider"];
    menu.brakeSlider = &panels["brakeSlider"];
    menu.garage = &garage;
    menu.SFXSlider = &panels["SFXSlider"];
    menu.musicSlider = &panels["musicSlider"];

    // Each clip has a source on a child of its own. The controller is added last because it takes
    // pointers to all three sources.
    SceneObject& sounds = engine.createObject("UISoundController");
    auto& bgMusic = sounds.addChild("BGMusic").addComponent<AudioSource>(SoundClip::Music, true);
    auto& click = sounds.addChild("click").addComponent<AudioSource>(SoundClip::Click);
    auto& engineStart =
        sounds.addChild("engineStart").addComponent<AudioSource>(SoundClip::EngineStart);
    sounds.addComponent<UISoundController>(&bgMusic, &click, &engineStart);

    // The level list lives in its panel, so it loads when the panel first opens.
    panels["levelsMenu"].addComponent<LevelManager>(
        panels.list("allLevelsLock", kLevels), panels.list("successEffect", kLevels),
        ui.scrollValue, panels["scrollbar"].getComponent<Scrollbar>());
    // Each level card tells whether its street is wet.
    for (int level = 0; level < kLevels; ++level) {
        // Uses find and tests the result, so a level without a "weather0" to "weather14" entry, or
        // one whose entry has no Icon, is passed over.
        SceneObject* card = panels.find("weather" + std::to_string(level));
        // The answer comes from GameplayManager and not from the layout, so a change to its rain
        // rule reaches the cards without an edit here.
        if (Icon* icon = card ? card->getComponent<Icon>() : nullptr)
            icon->shape = GameplayManager::rainsOn(level) ? Icon::Shape::Rain : Icon::Shape::Dry;
    }
    // A finished level's star carries the button that plays its best run.
    panels["levelsMenu"].addComponent<BestRunPlayer>().noticeText = &panels["bestRunText"];
    panels["loadingScreen"].addComponent<LoadingScreen>(panels["loadingText"].getComponent<Text>());
    panels["fpsText"].addComponent<FPSCounter>(panels["fpsText"].getComponent<Text>());
    // Its own object, always active, so the page's buttons reach it before it first opens.
    auto& page = engine.createObject("desktopSettings").addComponent<DesktopSettingsPage>();
    page.page = &panels["desktopSettingsMenu"];
    page.settingsMenu = &panels["settingsMenu"];
    // This is the object that carries the FPSCounter added above, so the page and the counter
    // share one text line.
    page.fpsText = &panels["fpsText"];
    page.fullscreenText = &panels["fullscreenButtonLabel"];
    page.windowSizeText = &panels["windowSizeButtonLabel"];
    page.vsyncText = &panels["vsyncButtonLabel"];
    page.cameraText = &panels["cameraViewButtonLabel"];
    page.frameRateText = &panels["frameRateButtonLabel"];
    page.ghostBusText = &panels["ghostBusButtonLabel"];
    // The count follows the bound actions, so a new action also needs its own
    // keyBindingButtonLabel entry in the layout.
    page.keyTexts =
        refsTo(panels.list("keyBindingButtonLabel", static_cast<int>(kBoundActionCount)));
    // At the bottom edge, below every panel's buttons.
    addSaveNoticeObject(engine, Vec2(0.5f, 0.0f), Vec2(0, 34));
}

}  // namespace owl
