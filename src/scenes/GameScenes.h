#pragma once
// The scene registry of the game: build index 0 splash, 1 menu, 2 driving.
#include <memory>

#include "core/SceneRegistry.h"

namespace owl {

struct AdsConfig;
struct LevelCatalog;
struct UiLayoutFile;

// `ads` fills every scene's ad controller; `ui` lays out the splash and menu scenes; `levels`
// is the driving scene's content.
SceneRegistry gameScenes(const AdsConfig& ads, const UiLayoutFile& ui,
                         std::shared_ptr<const LevelCatalog> levels);

}  // namespace owl
