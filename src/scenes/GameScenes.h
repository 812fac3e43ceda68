#pragma once
// The scene registry of the game: build index 0 splash, 1 menu, 2 driving.
#include <memory>

#include "platform/SceneRegistry.h"

namespace owl {

struct AdsConfig;
struct LevelCatalog;

// `ads` fills every scene's ad controller; `levels` is the driving scene's content.
SceneRegistry gameScenes(const AdsConfig& ads, std::shared_ptr<const LevelCatalog> levels);

}  // namespace owl
