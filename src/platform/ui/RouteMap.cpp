#include "ui/RouteMap.h"

#include <algorithm>

namespace owl {

Vec2 RouteMap::mapped(Vec2 ground, Vec2 size, float margin) const noexcept {
    if (line.empty()) return size * 0.5f;
    Vec2 low = line.front(), high = line.front();
    for (const Vec2& p : line) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    low = glm::min(low, finish);
    high = glm::max(high, finish);
    const Vec2 span = glm::max(high - low, Vec2(1.0f));
    const Vec2 room = glm::max(size - Vec2(2.0f * margin), Vec2(1.0f));
    const float scale = std::min(room.x / span.x, room.y / span.y);
    // +x of the ground is to the right, +z is up the map.
    return size * 0.5f + (ground - (low + high) * 0.5f) * scale;
}

}  // namespace owl
