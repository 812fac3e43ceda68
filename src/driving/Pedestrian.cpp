#include "driving/Pedestrian.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/Panels.h"
#include "shell/AnimatorStates.h"
#include "shell/GameTags.h"

namespace owl {

void Pedestrian::onStart() {
    playState(&object(), animState::kWalk);
}

void Pedestrian::onCollision(SceneObject& other) {
    if (other.tag() == tag::kPlayer) engine().destroy(object());
}

}  // namespace owl
