/*
 * Starts the walk animation with the object and destroys the object when it collides with one
 * tagged as the player.
 */
#include "driving/Pedestrian.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "shell/AnimatorStates.h"
#include "shell/GameTags.h"
#include "shell/Widgets.h"

namespace owl {

void Pedestrian::onStart() {
    playState(&object(), animState::kWalk);
}

void Pedestrian::onCollision(SceneObject& other) {
    if (other.tag() == tag::kPlayer) engine().destroy(object());
}

}  // namespace owl
