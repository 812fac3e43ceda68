#include "scenes/GameScenes.h"

#include "scenes/PlaceholderScenes.h"

namespace owl {

SceneRegistry gameScenes() {
    SceneRegistry registry;
    addPlaceholderScenes(registry);
    return registry;
}

}  // namespace owl
