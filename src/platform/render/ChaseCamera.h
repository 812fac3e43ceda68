#pragma once
// Follows the bus from behind and above, easing towards its place every late step so that
// turns and stops read smoothly. One per driving scene.
#include "core/Component.h"
#include "core/InstanceOf.h"
#include "core/Math.h"

namespace owl {

class SceneObject;

class ChaseCamera : public ComponentOf<ChaseCamera>, public InstanceOf<ChaseCamera> {
  public:
    float distance = 14.0f;   // behind the target, metres
    float height = 5.5f;      // above it
    float lookHeight = 1.8f;  // the point looked at, above the target's origin
    float followRate = 4.0f;  // per second: higher catches up sooner

    // Follows `target` from now on (null: stays where it is). Jumps behind it at once.
    void setTarget(SceneObject* target);
    [[nodiscard]] SceneObject* target() const noexcept { return target_; }

    void onLoad() override;
    void onLateFrame() override;
    void onDestroyed() override;
    ~ChaseCamera() override;

  private:
    [[nodiscard]] Vec3 wantedPosition() const;
    ObjectRef target_;
};

}  // namespace owl
