#pragma once
// Where on screen the night sky has to be drawn. Well below the horizon it is plain haze, and
// the ground covers nearly all of it, yet a sky drawn over the whole screen behind the city has
// every one of those pixels turned away by the depth test, which a software rasteriser pays
// for block by block. The band is the screen above a line: the half-space of view directions
// over a plane through the eye, tilted so that it holds every direction on screen that is no
// lower than `lowest`. Pure maths, so it is tested headless.
#include <glm/glm.hpp>

#include "core/Math.h"

namespace owl {

class SkyBand {
  public:
    // `lowest` is the sine of the lowest elevation still drawn (0 is the horizon).
    SkyBand(const glm::mat4& viewProj, const Vec3& eye, float lowest);

    // The plane as weights of a view direction d (from the eye, any length) and a constant:
    // d is in the band when dot(xyz, d) + w >= 0. A camera looking so steeply up or down that
    // no such line exists keeps the whole screen: (0, 0, 0, 1).
    [[nodiscard]] const glm::vec4& plane() const noexcept { return plane_; }
    [[nodiscard]] bool keeps(const Vec3& direction) const noexcept {
        return glm::dot(Vec3(plane_), direction) + plane_.w >= 0.0f;
    }

  private:
    glm::vec4 plane_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace owl
