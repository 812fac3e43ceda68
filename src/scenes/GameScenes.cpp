#include "scenes/GameScenes.h"

#include "scenes/DrivingScene.h"
#include "scenes/PlaceholderScenes.h"

namespace owl {

SceneRegistry gameScenes(const AdsConfig& ads, std::shared_ptr<const LevelCatalog> levels) {
    SceneRegistry registry;
    addPlaceholderScenes(registry, ads);
    addDrivingScene(registry, std::move(levels), ads);
    return registry;
}

}  // namespace owl
