/*
 * Assembles the splash scene from its surviving objects, the splash part of the UI layout and a
 * manager object that also carries the preferences.
 */
#include "scenes/SplashScene.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "scenes/SurvivingObjects.h"
#include "scenes/UiBuilder.h"
#include "shell/Prefs.h"
#include "shell/ScreenResolution.h"
#include "shell/SplashManager.h"

namespace owl {

void buildSplashScene(Engine& engine, const AdsConfig& ads, const UiLayoutFile& ui) {
    engine.createObject("ScreenResolution").addComponent<ScreenResolution>();
    addAdsControllerObject(engine, ads);
    addBackgroundMusicObject(engine);
    // Controls here get a handler that does nothing; an empty std::function would throw if called.
    UiBuilder builder(engine, [](const std::string&, std::optional<int>) {
        return std::function<void()>([] {});
    });
    builder.build(ui.splash);
    SceneObject& splash = engine.createObject("SplashManager");
    splash.addComponent<Prefs>();
    splash.addComponent<SplashManager>();
}

}  // namespace owl
