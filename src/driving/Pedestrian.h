#pragma once
// A pedestrian: walks (as an animation) and leaves the scene when the bus hits it.
#include "core/Component.h"

namespace owl {

class Pedestrian : public ComponentOf<Pedestrian> {
  public:
    void onStart() override;
    void onCollision(SceneObject& other) override;
};

}  // namespace owl
