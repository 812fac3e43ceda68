#pragma once
// The bus's front door: its two glass leaves swing out while the bus stands at a stop with
// people walking to it or stepping out of it, and close again behind them. The leaves hang on
// pivots at their hinges, the bus's children "doorLeafFront" (hinged at its front edge) and
// "doorLeafRear" (at its rear edge), and swing out on the door's side.
#include "core/Component.h"

namespace owl {

class BusDoor : public ComponentOf<BusDoor> {
  public:
    // Only what is drawn moves: a run without a window skips its steps.
    static constexpr bool kFeedsPictureOnly = true;
    static constexpr float kOpenDegrees = 85.0f;
    static constexpr float kSwingSeconds = 0.7f;  // from shut to wide open
    // People nearer the door than this (metres) keep it open; faster than this (km/h) it stays
    // shut.
    static constexpr float kReach = 8.0f, kStandingKmh = 3.0f;

    void onFrame() override;
    // 0 shut, 1 wide open: poses both leaves.
    void setOpenness(float openness);
    [[nodiscard]] float openness() const noexcept { return openness_; }
    [[nodiscard]] bool peopleAtDoor() const;

  private:
    float openness_ = 0;
};

}  // namespace owl
