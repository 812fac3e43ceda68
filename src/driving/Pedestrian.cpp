#include "driving/Pedestrian.h"

#include "core/Engine.h"
#include "shell/Widgets.h"

namespace owl {

void Pedestrian::onStart() {
    playState(&object(), "walk");
}

void Pedestrian::onCollision(SceneObject& other) {
    if (other.tag() == "Player") engine().destroy(object());
}

}  // namespace owl
