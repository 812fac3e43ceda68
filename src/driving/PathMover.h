#pragma once
// Moves its object round a closed path of world points at a steady speed, facing the way it
// goes: the city's cars on the boulevard and the people on the pavements and crossings. A mover
// that yields (the cars) waits while the player's bus, a person or another mover is just ahead
// of it in its way, so traffic neither drives through the bus nor runs anyone over. The scene's
// movers take their steps together, as one crowd (`MoverCrowd`).
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace owl {

class MoverCrowd;

class PathMover : public ComponentOf<PathMover> {
  public:
    PathMover() = default;
    // A copy is a mover of its own: it joins a crowd when it starts.
    PathMover(const PathMover& other)
        : ComponentOf(other),
          path(other.path),
          speed(other.speed),
          startAt(other.startAt),
          pause(other.pause),
          yieldDistance(other.yieldDistance) {}
    ~PathMover() override;

    // Read when it starts.
    std::vector<Vec3> path;      // closed: after the last point it heads for the first
    float speed = 8.0f;          // metres per second
    float startAt = 0.0f;        // metres along the path where it starts
    float pause = 0.0f;          // seconds it waits at each point
    float yieldDistance = 0.0f;  // how far ahead it looks for something in its way; 0: never waits

    void onStart() override;
    void onDestroyed() override;

    // Where it is (the path's start before it starts).
    [[nodiscard]] const Vec3& at() const noexcept;

  private:
    friend class MoverCrowd;
    MoverCrowd* crowd_ = nullptr;  // the crowd it walks in, from its start to its end
    std::uint32_t slot_ = 0;       // its place in the crowd, kept by the crowd
    Vec3 idleAt_{0.0f};
};

}  // namespace owl
