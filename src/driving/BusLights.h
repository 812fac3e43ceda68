#pragma once
// The bus's signal lights from its controller: tail lights brighter while it brakes, reversing
// lights in reverse, and the indicators on the side it turns to blinking while it steers hard.
// The lamps are the bus's children named below; a bus with no controller shows its tail lights.
#include "core/Color.h"
#include "core/Component.h"

namespace owl {

class MeshShape;

class BusLights : public ComponentOf<BusLights> {
  public:
    // Only what is drawn moves: a run without a window skips its steps.
    static constexpr bool kFeedsPictureOnly = true;
    static constexpr Color kTailGlow{0.7f, 0.03f, 0.03f, 1.0f};
    static constexpr Color kBrakeGlow{2.6f, 0.12f, 0.08f, 1.0f};
    static constexpr Color kReverseGlow{1.8f, 1.8f, 1.7f, 1.0f};
    static constexpr Color kIndicatorGlow{2.2f, 1.0f, 0.1f, 1.0f};
    static constexpr Color kOff{0.0f, 0.0f, 0.0f, 1.0f};
    // Steering beyond this (degrees) sets the indicators going; they blink at this rate.
    static constexpr float kHardSteerDegrees = 10.0f, kBlinkSeconds = 0.35f;

    void onFrame() override;

  private:
    void light(const char* lamp, Color glow) const;
    float blink_ = 0;
};

}  // namespace owl
