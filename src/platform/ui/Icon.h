#pragma once
// A small picture drawn in its element's rect from shapes: a padlock on what is locked, a
// play-video mark on what starts a rewarded video, a bus, a star or a checkmark on what is
// finished, rain or a dry night on a level, a crash burst for the hits gauge, and an arrow turned
// by `angleDegrees` (clockwise from straight up) for the way to go. An image on the same object
// lends it its colour, so the game's colour and show-hide steps work on it as on a square.
#include <optional>
#include <string_view>

#include "core/Color.h"
#include "core/Component.h"

namespace owl {

class Icon : public ComponentOf<Icon> {
  public:
    enum class Shape { Padlock, PlayVideo, Bus, Star, Check, Rain, Dry, Crash, Arrow };

    Icon() = default;
    explicit Icon(Shape shape, Color color = {1, 1, 1, 1}) : shape(shape), color(color) {}

    Shape shape = Shape::Star;
    Color color{1, 1, 1, 1};  // used when the object has no image
    float angleDegrees = 0;   // the arrow's heading on screen

    // The shape a scene file names ("padlock", "playVideo", "bus", "star", "check", "rain",
    // "dry", "crash", "arrow"); none for another word.
    [[nodiscard]] static std::optional<Shape> shapeNamed(std::string_view name) noexcept;
};

}  // namespace owl
