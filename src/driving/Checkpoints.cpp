#include "driving/Checkpoints.h"

#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "shell/GameTags.h"

namespace owl {

void Checkpoints::onTrigger(SceneObject& other) {
    if (other.tag() != tag::kPlayer) return;
    // Several of the bus's colliders can enter in one step; the first one counts.
    if (!object().activeSelf()) return;
    if (GameplayManager* manager = GameplayManager::instance; manager && manager->respawnTransform)
        manager->respawnTransform->place(object().position(), object().rotation());
    object().setActive(false);
}

}  // namespace owl
