/*
 * Runs the builder stored for an index; an unknown index changes nothing.
 */
#include "core/SceneRegistry.h"

namespace owl {

bool SceneRegistry::build(int buildIndex, Engine& engine) const {
    auto it = builders_.find(buildIndex);
    if (it == builders_.end()) return false;
    it->second(engine);
    return true;
}

}  // namespace owl
