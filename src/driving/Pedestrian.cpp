#include "driving/Pedestrian.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/Panels.h"

namespace owl {

void Pedestrian::onStart() {
    playState(&object(), "walk");
}

void Pedestrian::onCollision(SceneObject& other) {
    if (other.tag() == "Player") engine().destroy(object());
}

}  // namespace owl
