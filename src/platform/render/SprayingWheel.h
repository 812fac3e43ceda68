#pragma once
// Marks a wheel that throws spray off a wet road: the renderer follows where it goes and, in
// rain, lets mist fly off the back of the tyre as it rolls. Picture only: nothing in the game
// reads it back. The marked object sits at the axle.
#include "core/Component.h"
#include "core/Math.h"

namespace owl {

class SprayingWheel final : public ComponentOf<SprayingWheel> {
  public:
    SprayingWheel() = default;
    explicit SprayingWheel(float radius) : radius(radius) {}

    float radius = 0.5f;  // metres, axle to road

    // The renderer's own: where the tyre met the road when last looked at, and the share of a
    // puff of spray still owed from then.
    Vec3 lastContact{0.0f};
    bool followed = false;
    float owed = 0.0f;
};

}  // namespace owl
