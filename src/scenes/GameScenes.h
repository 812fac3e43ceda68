#pragma once
// The scene registry of the game: build index 0 splash, 1 menu, 2 driving.
#include "platform/SceneRegistry.h"

namespace owl {

struct AdsConfig;
struct UiLayoutFile;

// `ads` fills every scene's ad controller; `ui` lays out the splash and menu scenes.
SceneRegistry gameScenes(const AdsConfig& ads, const UiLayoutFile& ui);

}  // namespace owl
