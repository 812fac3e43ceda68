#pragma once
// A bus wheel's look: rolls with the bus's speed and, on the front axle, turns with its steering.
// It sits on the wheel's pivot at the axle; a bus with no controller (the garage's model) stands.
#include "core/Component.h"

namespace owl {

class BusWheel : public ComponentOf<BusWheel> {
  public:
    // Only what is drawn moves: a run without a window skips its steps.
    static constexpr bool kFeedsPictureOnly = true;
    BusWheel() = default;
    BusWheel(float radius, bool steers) : radius(radius), steers(steers) {}

    float radius = 0.5f;
    bool steers = false;

    void onFrame() override;

  private:
    float rolled_ = 0;  // degrees about the axle
};

}  // namespace owl
