#pragma once
// The lights mirrored in a wet street: under each lamp head and each vehicle's light near the
// camera, a soft streak of its colour lying on the road, stretched along the line from the
// light's foot towards the camera around the point where a mirror would show it. Drawn as one
// flat additive quad per light, so it costs the same on any screen and needs no picture of
// the scene. Pure logic, so it is tested headless.
#include <vector>

#include "core/Math.h"
#include "render/ShapeBatches.h"

namespace owl {

class Engine;

struct ReflectionStreak {
    Vec3 nearLight{0.0f};  // the streak's end towards the light's foot
    Vec3 nearEye{0.0f};    // its end towards the camera
    float width = 0;
};

class WetReflections {
  public:
    static constexpr float kReach = 70.0f;  // lights farther from the eye mirror too faintly
    static constexpr std::size_t kMostStreaks = 48;
    static constexpr float kGround = 0.03f;  // just above the road

    // The streak of a light at `light` (world, above the ground at y 0) seen from `eye`; lies
    // on the ground between the light's foot and the point under the eye. None (width 0) when
    // the eye or the light is not above the ground.
    [[nodiscard]] static ReflectionStreak streak(const Vec3& light, const Vec3& eye);

    // Rebuilds the streaks of the active lights in front of the eye, nearest first, at
    // `wetness` (0..1; nothing when dry).
    void gather(const Engine& engine, const Vec3& eye, const Vec3& forward, float wetness);
    [[nodiscard]] const std::vector<ShapeInstance>& instances() const noexcept {
        return instances_;
    }

  private:
    std::vector<ShapeInstance> instances_;
};

}  // namespace owl
