#include "render/SkyBand.h"

#include <algorithm>

namespace owl {

namespace {

// Below this share of a direction pointing along the camera's heading the tilt would grow so
// steep that the band would hardly cut anything: the whole screen is kept instead.
constexpr float kLeastAhead = 0.05f;

}  // namespace

SkyBand::SkyBand(const glm::mat4& viewProj, const Vec3& eye, float lowest) {
    const glm::mat4 unproject = glm::inverse(viewProj);
    const auto towards = [&](float x, float y) {
        const glm::vec4 far = unproject * glm::vec4(x, y, 1.0f, 1.0f);
        return Vec3(far) / far.w - eye;
    };
    const Vec3 forward = towards(0.0f, 0.0f);
    const Vec3 heading(forward.x, 0.0f, forward.z);
    if (glm::length(heading) < 1e-4f * glm::length(forward)) return;
    const Vec3 ahead = glm::normalize(heading);
    // How far along the heading every direction on screen points, at least. The directions
    // pointing at least a share k along it form a round cone, which meets the screen in a
    // convex patch: when the four corners lie in it, the whole screen does.
    float least = 1.0f;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            const Vec3 corner = towards(x, y);
            least = std::min(least, glm::dot(ahead, corner) / glm::length(corner));
        }
    if (least < kLeastAhead) return;
    // A unit direction d on screen no lower than `lowest` has d.y >= -lowest and points at
    // least `least` along the heading, so d.y + tilt * dot(ahead, d) >= 0 for this tilt.
    const float tilt = lowest / least;
    plane_ = glm::vec4(tilt * ahead.x, 1.0f, tilt * ahead.z, 0.0f);
}

}  // namespace owl
