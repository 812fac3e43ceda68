/*
 * Fills the registry with scene builders that are run later with an engine; no scene is built
 * here.
 */
#include "scenes/GameScenes.h"

#include "scenes/AdsConfig.h"
#include "scenes/DrivingScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SplashScene.h"
#include "scenes/UiLayoutFile.h"

namespace owl {

SceneRegistry gameScenes(const AdsConfig& ads, const UiLayoutFile& ui,
                         std::shared_ptr<const LevelCatalog> levels) {
    SceneRegistry registry;
    // ads and ui are captured by value, so the builder holds its own copies after this call
    // returns.
    registry.add(0, [ads, ui](Engine& e) { buildSplashScene(e, ads, ui); });
    registry.add(1, [ads, ui](Engine& e) { buildMenuScene(e, ads, ui); });
    addDrivingScene(registry, std::move(levels), ads);
    return registry;
}

}  // namespace owl
