#pragma once
// A traffic car's wheel: rolls about its own x axis by as far as it moved along the car's
// heading since the last frame, so a driving car's wheels turn with its speed and a parked car's
// stand still.
#include "core/Component.h"
#include "core/Math.h"

namespace owl {

class TrafficWheel : public ComponentOf<TrafficWheel> {
  public:
    // Only what is drawn moves: a run without a window skips its steps.
    static constexpr bool kFeedsPictureOnly = true;
    TrafficWheel() = default;
    explicit TrafficWheel(float radius) : radius(radius) {}

    float radius = 0.33f;

    void onFrame() override;

  private:
    Vec3 last_{0.0f};
    bool placed_ = false;
};

}  // namespace owl
