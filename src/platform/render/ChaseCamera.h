#pragma once
// Follows the bus from behind and above, easing towards its place every late step so that
// turns and stops read smoothly. One per driving scene. Framed for the bus it follows: high
// enough that the road close ahead of the nose shows over the roof, and never falling more
// than `maxLag` behind, so the framing holds at cruise as at rest. Pulled in towards the bus
// where a solid (a building) stands between them, so it never shows a wall from inside.
#include <vector>

#include "core/Component.h"
#include "core/InstanceOf.h"
#include "core/Math.h"

namespace owl {

class SceneObject;

class ChaseCamera : public ComponentOf<ChaseCamera>, public InstanceOf<ChaseCamera> {
  public:
    // Only what is drawn moves: a run without a window skips its steps.
    static constexpr bool kFeedsPictureOnly = true;
    float distance = 10.0f;   // behind the target's origin, metres
    float height = 9.4f;      // above it
    float lookHeight = 1.8f;  // the point looked at, above the target's origin
    float lookAhead = 12.0f;  // and ahead of it
    float followRate = 4.0f;  // per second: higher catches up sooner
    float maxLag = 1.0f;      // metres the camera may trail its place, so speed keeps the framing
    float wallGap = 0.5f;     // kept between the camera and a solid it is pulled in front of

    // An upright box the camera must not go into, as the city's buildings are.
    struct Solid {
        Vec3 low{0.0f};
        Vec3 high{0.0f};
    };
    std::vector<Solid> solids;

    // Frames a bus `length` long and `busHeight` tall (origin at the ground, mid-length): the
    // ground shows from `groundAhead` metres past its nose, `rearGap` behind its tail.
    void frameBus(float length, float busHeight, float groundAhead = 8.0f, float rearGap = 4.0f);

    // Follows `target` from now on (null: stays where it is). Jumps behind it at once.
    void setTarget(SceneObject* target);
    [[nodiscard]] SceneObject* target() const noexcept { return target_; }

    void onLoad() override;
    void onLateFrame() override;
    void onDestroyed() override;
    ~ChaseCamera() override;

  private:
    [[nodiscard]] Vec3 flatForward() const;
    [[nodiscard]] Vec3 wantedPosition() const;
    [[nodiscard]] Vec3 lookPoint() const;
    // `wanted`, or nearer the bus when a solid stands between the bus's top and it.
    [[nodiscard]] Vec3 clearOfSolids(const Vec3& wanted) const;
    ObjectRef target_;
};

}  // namespace owl
