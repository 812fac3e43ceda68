#pragma once
// The scene registry of the game: build index 0 splash, 1 menu, 2 driving.
#include "platform/SceneRegistry.h"

namespace owl {

struct AdsConfig;

// `ads` fills every scene's ad controller.
SceneRegistry gameScenes(const AdsConfig& ads);

}  // namespace owl
