#pragma once
// Marks a vehicle whose knocks against obstacles throw sparks: the game tells it where the
// obstacle it struck stands, and the renderer takes the strikes to burst sparks and a short
// flash at the vehicle's side nearest to it. Picture only: nothing in the game reads it back.
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace owl {

struct SparkStrike {
    Vec3 at{0.0f};                // on the vehicle's body, where it met the obstacle
    Vec3 away{0.0f, 0.0f, 1.0f};  // level, from the vehicle towards the obstacle
};

class HitSparks final : public ComponentOf<HitSparks> {
  public:
    // Strikes the renderer has not taken yet are kept up to this many (a run without a window
    // never takes them).
    static constexpr std::size_t kPendingMost = 4;
    // Where on a body the sparks fly from: the height of a bumper.
    static constexpr float kStrikeHeight = 0.6f;

    HitSparks() = default;
    explicit HitSparks(const Vec3& halfExtents) : halfExtents(halfExtents) {}

    // The body's half extents about the object's origin in x and z (y unused).
    Vec3 halfExtents{1.0f, 1.0f, 1.0f};

    // The vehicle struck an obstacle standing at `obstacle` (world).
    void strike(const Vec3& obstacle);
    // The point of the body nearest to an obstacle at `obstacle`, and the way to it.
    [[nodiscard]] SparkStrike strikeToward(const Vec3& obstacle) const;
    // Hands over the strikes since the last call.
    [[nodiscard]] std::vector<SparkStrike> takeStrikes();

  private:
    std::vector<SparkStrike> pending_;
};

}  // namespace owl
