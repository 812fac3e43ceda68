#pragma once
// A soft dark patch on the ground under its object (a bus, a car, a person), so what stands on
// the road reads as standing on it. Plain data: the object's origin is where it meets the
// ground, and the patch turns with the object's heading but never tilts with its body.
#include "core/Component.h"
#include "render/LookPart.h"

namespace owl {

class BlobShadow final : public ComponentOf<BlobShadow> {
  public:
    BlobShadow() = default;
    BlobShadow(float width, float length, float darkness = 0.6f)
        : width(width), length(length), darkness(darkness) {}

    // Full extents of the patch in metres, across and along the object's heading.
    float width = 1.0f;
    float length = 1.0f;
    // How much of the ground's light the middle of the patch takes away (0 to 1).
    float darkness = 0.6f;
    // Which element of the look it belongs to, so it can be left out for measuring.
    LookPart lookPart = LookPart::Base;
};

}  // namespace owl
