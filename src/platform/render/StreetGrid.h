#pragma once
// Marks the city's street grid for the renderer: which blocks the street canyons hide from a
// camera. Set up once by the scene that builds the city.
#include "core/Component.h"
#include "render/BlockVisibility.h"

namespace owl {

class StreetGrid final : public ComponentOf<StreetGrid> {
  public:
    BlockVisibility blocks;
};

}  // namespace owl
