#pragma once
// Marks an object as rain: while it is active the renderer draws falling rain around the camera
// and the streets look wetter. Levels without rain hide the object.
#include "core/Component.h"

namespace owl {

class RainArea final : public ComponentOf<RainArea> {
  public:
    float density = 1.0f;  // 0..1 of the heaviest rain
};

}  // namespace owl
