#pragma once
// The driving scene (build index 2): the city, the 15 levels, the HUD and panels, the sound
// holder, the cameras and the rain, wired to the driving components.
#include <memory>

namespace owl {

class SceneRegistry;
struct AdsConfig;
struct LevelCatalog;

inline constexpr int kDrivingSceneIndex = 2;

void addDrivingScene(SceneRegistry& registry, std::shared_ptr<const LevelCatalog> levels,
                     const AdsConfig& ads);

}  // namespace owl
