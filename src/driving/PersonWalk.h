#pragma once
// A person's walk cycle: the legs and arms on their hip and shoulder pivots swing in step with
// how fast the person moves over the ground, wider the faster, and come to rest standing still.
#include <array>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"

namespace owl {

class PersonWalk : public ComponentOf<PersonWalk> {
  public:
    // Only what is drawn moves: a run without a window skips its steps.
    static constexpr bool kFeedsPictureOnly = true;
    static constexpr float kStride = 1.3f;      // metres per full cycle of both legs
    static constexpr float kFullSwing = 32.0f;  // degrees of leg swing at a brisk walk
    static constexpr float kBriskWalk = 1.4f;   // m/s

    void onFrame() override;
    [[nodiscard]] float speed() const noexcept { return speed_; }

  private:
    void swing(const ObjectRef& limb, float degrees) const;
    // The hip and shoulder pivots, found once by name on the first frame.
    std::array<ObjectRef, 4> hipsAndShoulders_;
    Vec3 last_{0.0f};
    bool placed_ = false;
    float speed_ = 0, phase_ = 0;
    // The limbs hang straight: a person waiting at a stop costs no pose updates until it walks.
    bool atRest_ = true;
};

}  // namespace owl
