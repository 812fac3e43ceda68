#include "scenes/GameScenes.h"

#include "scenes/PlaceholderScenes.h"

namespace owl {

SceneRegistry gameScenes(const AdsConfig& ads) {
    SceneRegistry registry;
    addPlaceholderScenes(registry, ads);
    return registry;
}

}  // namespace owl
