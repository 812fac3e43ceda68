#pragma once
// How much road a chase view hides in front of a vehicle: the distance past the nose where
// the ground first shows, either over the top of the nose or below the view's lower edge,
// whichever is further. Pure geometry, so a camera's framing is measured headless.
#include "core/Math.h"

namespace owl {

struct GroundSight {
    Vec3 cameraPosition{0.0f};
    Quat cameraRotation = kIdentityRotation;  // looks along its +z
    float fieldOfView = 60.0f;                // vertical, degrees
    Vec3 noseTop{0.0f};                       // top front edge of the vehicle, mid-width
    Vec3 ahead{0.0f, 0.0f, 1.0f};             // the vehicle's heading, level

    // Metres past the nose (on the ground, along `ahead`) before which the ground is hidden;
    // infinite when the view never meets the ground ahead.
    [[nodiscard]] float hiddenAhead() const;
};

}  // namespace owl
