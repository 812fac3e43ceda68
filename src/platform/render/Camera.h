#pragma once
// A view into the scene. The renderer draws from the active camera with the highest priority;
// when two are active, the one switched on later blends in over `blendSeconds`.
#include "core/Component.h"
#include "core/Math.h"

namespace owl {

class Camera final : public ComponentOf<Camera> {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1500.0f;
    int priority = 0;
    float blendSeconds = 1.0f;
    // Added to the view alone (a hit's shake): the object's place, and so its trace, stay put.
    Vec3 shake{0.0f};
};

}  // namespace owl
