/*
 * Supplies three simple scenes under indices 0, 1 and 2, all made by one function that varies with
 * the index and title. Registering only hands over a builder; the objects are created when it is
 * called with an engine. A built scene holds an ad controller and a canvas with a title, a quit
 * button and buttons that load the other two scenes.
 */
#include "scenes/PlaceholderScenes.h"

#include <string>

#include "ads/AdsController.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/RectLayout.h"
#include "platform/Text.h"
#include "scenes/AdsConfig.h"
#include "shell/Prefs.h"

namespace owl {

namespace {

void addAdsController(Engine& engine, const AdsConfig& ads) {
    auto& controller = engine.createObject("AdsController").addComponent<AdsController>();
    controller.adIds = ads.adIds;
    controller.showDebugs = ads.showDebugs;
}

void buildPlaceholder(Engine& engine, int index, const char* title, const AdsConfig& ads) {
    addAdsController(engine, ads);
    SceneObject& canvas = engine.createObject("Canvas");
    if (index == 0) canvas.addComponent<Prefs>();
    SceneObject& label = canvas.addChild("title");
    label.addComponent<Text>(title);
    label.addComponent<RectLayout>(Vec2(0.5f, 0.7f), Vec2(0, 0), Vec2(800, 120));
    for (int target = 0; target < 3; ++target) {
        if (target == index) continue;
        SceneObject& button = canvas.addChild("loadScene" + std::to_string(target));
        Engine* e = &engine;
        // The handler runs after this loop has moved on, so it copies the target and the engine
        // pointer; the engine must outlive the button.
        button.addComponent<Button>("LoadSceneButton", [e, target] { e->loadScene(target); },
                                    target);
        // The row follows the scene index, so scene 1 has buttons at 0 and -240 with a gap where
        // its own would be.
        button.addComponent<RectLayout>(Vec2(0.5f, 0.5f), Vec2(0, -120.0f * target),
                                        Vec2(400, 90));
    }
    SceneObject& quit = canvas.addChild("quitButton");
    Engine* e = &engine;
    quit.addComponent<Button>("ExitGame", [e] { e->app().quit(); });
}

}  // namespace

void addPlaceholderScenes(SceneRegistry& registry, const AdsConfig& ads) {
    // Captured by value, so the builder does not depend on the caller's settings still existing
    // when it runs.
    registry.add(0, [ads](Engine& e) { buildPlaceholder(e, 0, "OWL ROUTE", ads); });
    registry.add(1, [ads](Engine& e) { buildPlaceholder(e, 1, "MENU", ads); });
    registry.add(2, [ads](Engine& e) { buildPlaceholder(e, 2, "DRIVING", ads); });
}

}  // namespace owl
