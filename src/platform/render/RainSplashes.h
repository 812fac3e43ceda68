#pragma once
// Raindrops landing on the street around the camera: small rings that open and fade where each
// drop falls, each at a new spot every time it falls again. Their places come from the time
// alone (a scatter over a square that moves with the camera but keeps each ring where it
// landed), so nothing is stored from frame to frame. Pure logic, so it is tested headless.
#include <vector>

#include "core/Math.h"
#include "render/ShapeBatches.h"

namespace owl {

struct Splash {
    Vec3 position{0.0f};
    float radius = 0;    // metres
    float strength = 0;  // 0..1, falling as the ring opens
};

class RainSplashes {
  public:
    static constexpr int kMostSplashes = 260;  // in the heaviest rain
    static constexpr float kSquare = 26.0f;    // metres across, centred on the camera
    static constexpr float kGround = 0.025f;
    static constexpr float kLargest = 0.32f;  // a ring's radius when it has faded out

    // The splashes at `time` around `eye` in rain of `density` (0..1; none when dry).
    [[nodiscard]] static std::vector<Splash> at(const Vec3& eye, double time, float density);
    // The same as flat unit squares for the renderer, those behind the eye left out.
    void gather(const Vec3& eye, const Vec3& forward, double time, float density);
    [[nodiscard]] const std::vector<ShapeInstance>& instances() const noexcept {
        return instances_;
    }

  private:
    std::vector<ShapeInstance> instances_;
};

}  // namespace owl
