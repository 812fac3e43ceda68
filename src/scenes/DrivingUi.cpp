#include "scenes/DrivingUi.h"

#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/DrivingHud.h"
#include "driving/GameplayManager.h"
#include "driving/LevelResult.h"
#include "driving/WatchAgain.h"
#include "physics/DrivingInput.h"
#include "scenes/KeyHints.h"
#include "scenes/UiHandlerTable.h"
#include "shell/LoadingScreen.h"
#include "shell/PlayerSettingsService.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/DrivingControls.h"
#include "ui/Icon.h"
#include "ui/Image.h"
#include "ui/RectLayout.h"
#include "ui/RouteMap.h"
#include "ui/Slider.h"
#include "ui/SteeringWheel.h"
#include "ui/Text.h"

namespace owl {

namespace {

// Layout in reference pixels (1920 x 1080), anchored on the parent from the bottom left.
SceneObject& element(SceneObject& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& child = parent.addChild(name);
    child.addComponent<RectLayout>(anchor, offset, size);
    return child;
}

// Spans its parent along the axes asked for: the HUD's bars reach the window's edges and the
// covers hide the whole window, whatever its shape.
SceneObject& stretched(SceneObject& object, bool width, bool height) {
    auto* layout = object.getComponent<RectLayout>();
    layout->stretchWidth = width;
    layout->stretchHeight = height;
    return object;
}

Text& label(SceneObject& parent, const char* name, std::string text, Vec2 anchor, Vec2 offset,
            Vec2 size, float fontSize = 36.0f) {
    Text& t = element(parent, name, anchor, offset, size).addComponent<Text>(std::move(text));
    t.fontSize = fontSize;
    return t;
}

// The caption sits on a child without a layout of its own, so it takes the button's rect.
Button& button(SceneObject& parent, const char* name, const char* handler, const char* caption,
               GameplayManager& manager, Vec2 anchor, Vec2 offset, Vec2 size = Vec2(360, 110),
               float fontSize = 40.0f) {
    SceneObject& object = element(parent, name, anchor, offset, size);
    object.addComponent<Image>(Color{0.12f, 0.16f, 0.3f, 0.92f});
    object.addChild("caption").addComponent<Text>(caption).fontSize = fontSize;
    return object.addComponent<Button>(handler, UiHandlerTable::drivingCall(handler, manager));
}

void onChange(Slider& slider, const char* handler, GameplayManager& manager) {
    slider.onValueChanged(
        [changed = UiHandlerTable::drivingCall(handler, manager)](float) { changed(); });
}

// Wide and low, so the large banner that the game shows at the top centre over its menus
// leaves the title and every control in view.
SceneObject& panel(SceneObject& canvas, const char* name, const char* title) {
    SceneObject& p = element(canvas, name, Vec2(0.5f, 0.26f), Vec2(0), Vec2(1500, 560));
    p.setActive(false);
    p.addComponent<Image>(Color{0.05f, 0.06f, 0.14f, 0.95f});
    p.addComponent<Animator>();
    label(p, "title", title, Vec2(0.5f, 0.87f), Vec2(0), Vec2(1400, 90), 56.0f);
    return p;
}

// The result line, between the title and the panel's first button.
void result(SceneObject& panel, bool failed, DrivingHud& hud) {
    auto& line = panel.addComponent<LevelResult>(failed);
    line.hud = &hud;
    line.resultText =
        &label(panel, "resultText", "", Vec2(0.5f, 0.68f), Vec2(0), Vec2(1400, 100), 36);
    line.resultText->color = failed ? Color{1.0f, 0.55f, 0.45f, 1} : Color{0.6f, 1.0f, 0.6f, 1};
}

}  // namespace

DrivingHud& buildDrivingUi(Engine& engine, GameplayManager& manager) {
    GameplayManager* m = &manager;
    SceneObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<RectLayout>(Vec2(0.5f), Vec2(0), Vec2(1920, 1080));
    stretched(canvas, true, true);

    // Under the HUD, so the edge flash of a hit never takes a touch meant for a button.
    SceneObject& flash =
        stretched(element(canvas, "hitFlash", Vec2(0.5f), Vec2(0), Vec2(1920, 1080)), true, true);
    std::vector<Ref<Image>> flashStrips;
    auto strip = [&](const char* name, Vec2 anchor, Vec2 offset, Vec2 size, bool wide) {
        SceneObject& edge = stretched(element(flash, name, anchor, offset, size), wide, !wide);
        flashStrips.emplace_back(&edge.addComponent<Image>(Color{0, 0, 0, 0}));
    };
    strip("top", Vec2(0.5f, 1.0f), Vec2(0, -24), Vec2(1920, 48), true);
    strip("bottom", Vec2(0.5f, 0.0f), Vec2(0, 24), Vec2(1920, 48), true);
    strip("left", Vec2(0.0f, 0.5f), Vec2(24, 0), Vec2(48, 1080), false);
    strip("right", Vec2(1.0f, 0.5f), Vec2(-24, 0), Vec2(48, 1080), false);

    SceneObject& top = stretched(
        element(canvas, "topUI", Vec2(0.5f, 1.0f), Vec2(0, -70), Vec2(1920, 140)), true, false);
    top.addComponent<Image>(Color{0.02f, 0.03f, 0.08f, 0.55f});
    manager.topUI = &top;
    manager.levelText = &label(top, "levelText", "", Vec2(0.1f, 0.5f), Vec2(0), Vec2(360, 90), 48);
    manager.hitsText =
        &label(top, "hitsText", "", Vec2(0.5f, 0.5f), Vec2(0, 14), Vec2(240, 80), 48);
    // What the centre number counts: the share of the level's hit allowance still left.
    label(top, "hitsCaption", "HITS LEFT  %", Vec2(0.5f, 0.0f), Vec2(0, 22), Vec2(420, 36), 24)
        .color = Color{1.0f, 0.8f, 0.35f, 1};
    // A crash burst beside the gauge says at a glance what it counts.
    element(top, "hitsIcon", Vec2(0.5f, 0.5f), Vec2(-150, 14), Vec2(70, 70))
        .addComponent<Icon>(Icon::Shape::Crash, Color{1.0f, 0.8f, 0.35f, 1});
    auto& hud = top.addComponent<DrivingHud>();
    hud.hitsIcon = top.childNamed("hitsIcon")->getComponent<Icon>();
    // The way to the next checkpoint, then to the finish stop, turned as the bus turns.
    hud.guidanceArrow = &element(top, "guidanceArrow", Vec2(0.7f, 0.5f), Vec2(0), Vec2(120, 120))
                             .addComponent<Icon>(Icon::Shape::Arrow, Color{0.55f, 0.9f, 1.0f, 1});
    // The level's route in the top left corner, under the bar and clear of the top banner.
    hud.minimap = &element(top, "minimap", Vec2(0.0f, 0.0f), Vec2(190, -200), Vec2(340, 340))
                       .addComponent<RouteMap>();
    hud.hitFlash = std::move(flashStrips);
    hud.speedText =
        &label(top, "speedText", "0 KM/H", Vec2(0.3f, 0.5f), Vec2(0), Vec2(320, 90), 44);
    hud.guidanceText =
        &label(top, "guidanceText", "", Vec2(0.5f, 0.0f), Vec2(0, -40), Vec2(1000, 60), 36);
    hud.guidanceText->color = Color{0.55f, 0.9f, 1.0f, 1};
    hud.checkpointMessage =
        &label(top, "checkpointMessage", "", Vec2(0.5f, 0.0f), Vec2(0, -130), Vec2(1000, 80), 52);
    hud.checkpointMessage->color = Color{0.5f, 1.0f, 0.5f, 1};
    button(top, "pauseButton", "PauseButton", "PAUSE", manager, Vec2(0.95f, 0.5f), Vec2(0),
           Vec2(150, 100), 30.0f);
    button(top, "respawnButton", "RespawnBus", "RESET", manager, Vec2(0.86f, 0.5f), Vec2(0),
           Vec2(150, 100), 30.0f);
    // The chase view or the driver's seat (the C key presses it too).
    button(top, "cameraButton", "SwitchCamera", "VIEW", manager, Vec2(0.77f, 0.5f), Vec2(0),
           Vec2(150, 100), 30.0f);

    SceneObject& story = element(canvas, "storyPanel", Vec2(0.5f, 0.25f), Vec2(0), Vec2(1500, 220));
    story.addComponent<Image>(Color{0, 0, 0, 0.6f});
    manager.storyText = &label(story, "storyText", "", Vec2(0.5f), Vec2(0), Vec2(1440, 200), 38);

    SceneObject& controls = stretched(
        element(canvas, "controllerButtons", Vec2(0.5f, 0), Vec2(0, 200), Vec2(1920, 400)), true,
        false);
    manager.controllerButtons = &controls;
    // The keys, the pad, a script and the autopilot drive only while these controls are shown.
    if (auto* driving = engine.findService<DrivingInputService>()) driving->shownWith = &controls;
    auto& driving = controls.addComponent<DrivingControls>();
    driving.steeringWheel =
        &element(controls, "steeringWheel", Vec2(0.13f, 0.5f), Vec2(0), Vec2(340, 340))
             .addComponent<SteeringWheel>();
    hud.steeringWheel = driving.steeringWheel.get();
    driving.brakeButton = &button(controls, "brakeButton", "BrakePedal", "BRAKE", manager,
                                  Vec2(0.78f, 0.4f), Vec2(0), Vec2(160, 220));
    driving.throttleButton = &button(controls, "throttleButton", "ThrottlePedal", "GAS", manager,
                                     Vec2(0.9f, 0.45f), Vec2(0), Vec2(160, 280));
    Button& horn = button(controls, "hornButton", "EnableHorn", "HORN", manager, Vec2(0.65f, 0.3f),
                          Vec2(0), Vec2(150, 150));
    horn.onRelease([m] { m->DisableHorn(); });
    driving.hornButton = &horn;
    // Drawn in the wheel's and pedals' place while the keys or a pad drive.
    // A text alone: it takes no press from the pedals it stands in for.
    // The player's own keys, as the settings file binds them for this run.
    const PlayerSettingsService* settings = PlayerSettingsService::of(engine);
    const KeyBindings keys = settings ? settings->effective().keys : KeyBindings::defaults();
    driving.keyHints = &label(controls, "keyHints", keyHintsText(keys), Vec2(0.5f, 0.1f), Vec2(0),
                              Vec2(1800, 60), 30)
                            .object();

    SceneObject& bg =
        stretched(element(canvas, "BG", Vec2(0.5f), Vec2(0), Vec2(1920, 1080)), true, true);
    bg.setActive(false);
    bg.addComponent<Image>(Color{0, 0, 0, 0.55f});
    manager.BG = &bg;

    SceneObject& pause = panel(canvas, "pauseMenu", "PAUSED");
    manager.pauseMenu = &pause;
    label(pause, "SFXLabel", "SOUND", Vec2(0.12f, 0.62f), Vec2(0), Vec2(200, 70));
    SceneObject& sfx = element(pause, "SFXSlider", Vec2(0.35f, 0.62f), Vec2(0), Vec2(420, 60));
    manager.SFXSlider = &sfx.addComponent<Slider>(0.0f, 1.0f, 1.0f);
    onChange(*manager.SFXSlider, "OnSFXVolumeChange", manager);
    label(pause, "musicLabel", "MUSIC", Vec2(0.58f, 0.62f), Vec2(0), Vec2(200, 70));
    SceneObject& music = element(pause, "musicSlider", Vec2(0.81f, 0.62f), Vec2(0), Vec2(420, 60));
    manager.musicSlider = &music.addComponent<Slider>(0.0f, 1.0f, 1.0f);
    onChange(*manager.musicSlider, "OnMusicVolumeChange", manager);
    button(pause, "resumeButton", "ResumeButton", "RESUME", manager, Vec2(0.5f, 0.38f), Vec2(0),
           Vec2(360, 100));
    button(pause, "replayButton", "ReplayButton", "REPLAY", manager, Vec2(0.25f, 0.14f), Vec2(0),
           Vec2(280, 90));
    button(pause, "homeButton", "HomeButton", "HOME", manager, Vec2(0.5f, 0.14f), Vec2(0),
           Vec2(280, 90));
    button(pause, "exitButton", "ExitGame", "EXIT", manager, Vec2(0.75f, 0.14f), Vec2(0),
           Vec2(280, 90));

    SceneObject& win = panel(canvas, "winMenu", "LEVEL COMPLETE");
    manager.winMenu = &win;
    result(win, false, hud);
    manager.nextLevelButton = &button(win, "nextLevelButton", "NextLevelButton", "NEXT LEVEL",
                                      manager, Vec2(0.5f, 0.45f), Vec2(0))
                                   .object();
    button(win, "replayButton", "ReplayButton", "REPLAY", manager, Vec2(0.3f, 0.16f), Vec2(0),
           Vec2(280, 90));
    button(win, "homeButton", "HomeButton", "HOME", manager, Vec2(0.7f, 0.16f), Vec2(0),
           Vec2(280, 90));
    button(win, "watchAgainButton", "WatchAgainButton", "WATCH AGAIN", manager, Vec2(0.5f, 0.16f),
           Vec2(0), Vec2(280, 90), 34.0f);
    win.addComponent<WatchAgain>().noticeText =
        &label(win, "watchAgainText", "", Vec2(0.5f, 0.3f), Vec2(0), Vec2(1400, 50), 28.0f)
             .object();

    SceneObject& fail = panel(canvas, "failMenu", "LEVEL FAILED");
    manager.failMenu = &fail;
    result(fail, true, hud);
    manager.failedSkipLevelButton = &button(fail, "failedSkipLevelButton", "SkipLevelButton",
                                            "SKIP LEVEL", manager, Vec2(0.5f, 0.45f), Vec2(0))
                                         .object();
    SceneObject& failedNext = button(fail, "failedNextLevelButton", "NextLevelButton", "NEXT LEVEL",
                                     manager, Vec2(0.5f, 0.45f), Vec2(0))
                                  .object();
    failedNext.setActive(false);  // until a skip-level reward offers it
    manager.failedNextLevelButton = &failedNext;
    button(fail, "replayButton", "ReplayButton", "REPLAY", manager, Vec2(0.3f, 0.16f), Vec2(0),
           Vec2(280, 90));
    button(fail, "homeButton", "HomeButton", "HOME", manager, Vec2(0.7f, 0.16f), Vec2(0),
           Vec2(280, 90));

    SceneObject& offline = panel(canvas, "connectivityMenu", "NO INTERNET");
    manager.connectivityMenu = &offline;
    label(offline, "message", "Please check your internet connection.", Vec2(0.5f, 0.55f), Vec2(0),
          Vec2(1200, 120));
    button(offline, "okButton", "ConnectivityOkButton", "OK", manager, Vec2(0.5f, 0.25f), Vec2(0));

    SceneObject& loading = stretched(
        element(canvas, "loadingScreen", Vec2(0.5f), Vec2(0), Vec2(1920, 1080)), true, true);
    loading.setActive(false);
    loading.addComponent<Image>(Color{0.02f, 0.02f, 0.06f, 1.0f});
    Text& loadingText =
        label(loading, "loadingText", "LOADING.", Vec2(0.5f, 0.2f), Vec2(0), Vec2(600, 100), 52);
    loading.addComponent<LoadingScreen>(&loadingText);
    manager.loadingScreen = &loading;

    // Opaque black while hidden: the fades start from there.
    SceneObject& black = stretched(
        element(canvas, "blackOverlay", Vec2(0.5f), Vec2(0), Vec2(1920, 1080)), true, true);
    black.setActive(false);
    black.addComponent<Image>(Color{0, 0, 0, 1});
    manager.blackOverlay = &black;
    return hud;
}

}  // namespace owl
