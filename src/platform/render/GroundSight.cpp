#include "render/GroundSight.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace owl {
namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

// Where the ray from `from` along `direction` meets the ground (y = 0), measured along `ahead`
// from `origin`; never when it does not go down.
float groundHitAlong(const Vec3& from, const Vec3& direction, const Vec3& origin,
                     const Vec3& ahead) {
    if (direction.y >= -1e-6f || from.y <= 0) return kNever;
    const Vec3 hit = from + direction * (from.y / -direction.y);
    return glm::dot(hit - origin, ahead);
}

}  // namespace

float GroundSight::hiddenAhead() const {
    const Vec3 noseGround(noseTop.x, 0.0f, noseTop.z);
    // Over the roof: the ground shows beyond where the sight line grazing the nose lands.
    const float overNose =
        cameraPosition.y > noseTop.y
            ? groundHitAlong(cameraPosition, noseTop - cameraPosition, noseGround, ahead)
            : kNever;
    // Below the picture: the lower edge of the view, straight ahead of the camera.
    const float half = glm::radians(fieldOfView) * 0.5f;
    const Vec3 look = cameraRotation * Vec3(0, 0, 1);
    const Vec3 up = cameraRotation * Vec3(0, 1, 0);
    const Vec3 lowerEdge = look * std::cos(half) - up * std::sin(half);
    const float belowView = groundHitAlong(cameraPosition, lowerEdge, noseGround, ahead);
    return std::max({overNose, belowView, 0.0f});
}

}  // namespace owl
