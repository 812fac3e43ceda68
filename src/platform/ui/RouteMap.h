#pragma once
// The minimap of a level's route, drawn in its element's rect: the route's line from the start
// to the finish, the checkpoints (passed ones dimmed), the finish stop and the bus with the way
// it faces. Ground positions (x, z) in metres; the map keeps north (+z) up and fits the route's
// bounds into its rect without stretching.
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace owl {

class RouteMap : public ComponentOf<RouteMap> {
  public:
    std::vector<Vec2> line;
    std::vector<Vec2> checkpoints;
    std::vector<bool> passed;  // one a checkpoint
    Vec2 finish{0.0f};
    Vec2 bus{0.0f};
    Vec2 busHeading{0.0f, 1.0f};

    // Where a ground point falls in `size` (the map's rect, from its bottom left), with a
    // margin of `margin` kept on every side: the route's bounds fitted, centred, north up.
    [[nodiscard]] Vec2 mapped(Vec2 ground, Vec2 size, float margin) const noexcept;
};

}  // namespace owl
