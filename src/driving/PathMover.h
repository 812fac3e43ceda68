#pragma once
// Moves its object round a closed path of world points at a steady speed, facing the way it
// goes: the city's cars on the boulevard and the people on the pavements and crossings. A mover
// that yields (the cars) waits while the player's bus, a person or another mover is just ahead
// of it in its way, so traffic neither drives through the bus nor runs anyone over.
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace owl {

class SceneObject;

class PathMover : public ComponentOf<PathMover> {
  public:
    PathMover() = default;
    PathMover(const PathMover&) = default;
    ~PathMover() override;

    std::vector<Vec3> path;      // closed: after the last point it heads for the first
    float speed = 8.0f;          // metres per second
    float startAt = 0.0f;        // metres along the path where it starts
    float pause = 0.0f;          // seconds it waits at each point
    float yieldDistance = 0.0f;  // how far ahead it looks for something in its way; 0: never waits

    // The movers that have started and not gone: the cars and people about the scene.
    [[nodiscard]] static const std::vector<PathMover*>& live();

    void onStart() override;
    void onFrame() override;
    void onDestroyed() override;

    // Whether the bus, a person or another mover stands within `yieldDistance` ahead in its lane.
    [[nodiscard]] bool blocked() const;
    // Where it is, kept as it moves: movers look at each other every frame.
    [[nodiscard]] const Vec3& at() const noexcept { return at_; }
    [[nodiscard]] const Vec3& heading() const noexcept { return heading_; }

  private:
    // The segment it is on, from the path's points: a frame reads it here, not from the path
    // elsewhere in memory, and works out its length once per segment.
    struct Segment {
        std::size_t index = SIZE_MAX;
        Vec3 from{0.0f};
        Vec3 way{0.0f};  // to the next point
        float length = 0.0f;
    };
    const Segment& segment();
    void place();

    std::size_t segment_ = 0;  // heading from path[segment_] to the next point
    float along_ = 0.0f;       // metres along that segment
    float waiting_ = 0.0f;     // seconds of pause left
    Vec3 at_{0.0f};
    Vec3 heading_{0.0f, 0.0f, 1.0f};
    Quat facing_ = kIdentityRotation;
    std::size_t facingSegment_ = SIZE_MAX;  // the segment `heading_` and `facing_` belong to
    Segment segmentData_;
    bool registered_ = false;
    std::int64_t cell_ = 0;  // where the mover grid files it while registered
    // The parent's world pose at its last pose version, so a frame's placing need not climb up.
    const SceneObject* cachedParent_ = nullptr;
    std::uint64_t parentVersion_ = 0;
    Vec3 parentPosition_{0.0f};
    Quat parentInverse_ = kIdentityRotation;
    Quat localFacing_ = kIdentityRotation;  // `facing_` in the parent's frame
    std::size_t localFacingSegment_ = SIZE_MAX;
};

}  // namespace owl
