#include "render/ViewFrustum.h"

namespace owl {

ViewFrustum::ViewFrustum(const glm::mat4& viewProj) : bounded_(true) {
    // A point is on screen when -w <= x <= w and -w <= y <= w in clip space; each inequality is
    // a plane in the world, a sum or difference of the matrix's rows.
    const glm::mat4 rows = glm::transpose(viewProj);
    const glm::vec4 planes[4] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                                 rows[3] - rows[1]};
    for (int i = 0; i < 4; ++i) sides_[i] = planes[i] / glm::length(Vec3(planes[i]));
}

bool ViewFrustum::mayShow(const Vec3& centre, float radius) const noexcept {
    if (!bounded_) return true;
    for (const glm::vec4& side : sides_)
        if (glm::dot(Vec3(side), centre) + side.w < -radius) return false;
    return true;
}

}  // namespace owl
