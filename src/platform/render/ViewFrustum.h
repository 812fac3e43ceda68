#pragma once
// The part of the world a camera sees: the four sides of its view pyramid, read from a
// view-projection matrix. The renderer skips shapes wholly outside it, before the GPU shades a
// single vertex of them. Pure maths, so it is tested headless.
#include <array>
#include <glm/glm.hpp>

#include "core/Math.h"

namespace owl {

class ViewFrustum {
  public:
    // Sees everything: no side cuts anything off.
    ViewFrustum() = default;
    // The sides of what `viewProj` (projection times world-to-camera) puts on screen. Near and
    // far are left to the caller, who culls by distance already.
    explicit ViewFrustum(const glm::mat4& viewProj);

    // False only when the sphere lies wholly outside one of the sides.
    [[nodiscard]] bool mayShow(const Vec3& centre, float radius) const noexcept;

  private:
    // Each side as (normal, offset) with the normal pointing inwards and of unit length.
    std::array<glm::vec4, 4> sides_{};
    bool bounded_ = false;
};

}  // namespace owl
