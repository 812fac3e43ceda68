#pragma once
// Where a UI element sits on screen, for the desktop renderer: an anchor point on the parent
// (0..1 from the bottom left), an offset and a size in reference pixels (1920 x 1080), scaled
// with the window.
#include "core/Component.h"
#include "core/Math.h"

namespace owl {

class RectLayout final : public ComponentOf<RectLayout> {
  public:
    RectLayout() = default;
    RectLayout(Vec2 anchor, Vec2 offset, Vec2 size) : anchor(anchor), offset(offset), size(size) {}
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
    // Along a stretched axis the element spans its parent (the window, for a root) whatever
    // `size` says, so bars and full-screen covers reach the window's edges in any aspect ratio.
    bool stretchWidth = false, stretchHeight = false;
};

}  // namespace owl
