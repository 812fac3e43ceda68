#pragma once
// The frame's blob shadows as the renderer draws them: one flat unit square per shadow, placed
// under its object, turned to its heading, lying flat a little above the ground it stands on.
// The darkness rides in the colour's alpha. Pure logic, so it is tested headless.
#include <glm/mat4x4.hpp>
#include <vector>

#include "core/Math.h"
#include "render/LookPart.h"
#include "render/ShapeBatches.h"

namespace owl {

class BlobShadow;
class Engine;

class BlobShadows {
  public:
    // Above the ground the object stands on, so the patch is not lost in the road's depth.
    static constexpr float kLift = 0.04f;

    // Where a shadow's unit square (x and z from -0.5 to 0.5, facing up) lies for an object at
    // `position` turned by `rotation`: flat, whatever the object's pitch and roll.
    [[nodiscard]] static glm::mat4 placement(const BlobShadow& shadow, const Vec3& position,
                                             const Quat& rotation);

    // Rebuilds the list from every active shadow within `reach` of the eye and not behind it.
    void gather(const Engine& engine, const Vec3& eye, const Vec3& forward, float reach);
    [[nodiscard]] const std::vector<ShapeInstance>& instances() const noexcept {
        return instances_;
    }
    // Parts of the look left out of the picture (OWL_LOOK_OFF), for measuring what they cost.
    void hideParts(LookParts parts) noexcept { hiddenParts_ = parts; }

  private:
    std::vector<ShapeInstance> instances_;
    LookParts hiddenParts_ = 0;
};

}  // namespace owl
