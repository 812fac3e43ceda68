#pragma once
// The view from the driver's seat: just inside the windscreen at the driver's eye, looking a
// little down the road. A bus driver sits at the very front behind a tall windscreen, so the
// kerb, the cones and the barriers show up to a couple of metres from the bumper, where the
// chase view has to look over the whole roof. Rides with its target every late step.
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"

namespace owl {

class SceneObject;

class CockpitCamera : public ComponentOf<CockpitCamera> {
  public:
    float eyeHeight = 2.2f;        // above the target's origin (its ground)
    float pastNose = 0.35f;        // metres ahead of the front face: clear of the bus's own shapes
    float lookDownDegrees = 9.0f;  // so the road just ahead fills the lower part of the view

    // Seats the eye for a bus `length` long and `busHeight` tall (origin at the ground,
    // mid-length): two thirds of the way up its front, where the windscreen is.
    void frameBus(float length, float busHeight);
    // Rides with `target` from now on (null: stays where it is).
    void setTarget(SceneObject* target);
    [[nodiscard]] SceneObject* target() const noexcept { return target_; }

    void onLateFrame() override;

  private:
    void follow();
    float noseAhead_ = 6.0f;  // the front face ahead of the target's origin
    ObjectRef target_;
};

}  // namespace owl
