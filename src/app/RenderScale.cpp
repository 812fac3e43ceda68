#include "app/RenderScale.h"

namespace owl {

void RenderScale::add(double frameSeconds) {
    sum_ += frameSeconds;
    if (++frames_ < kWindowFrames) return;
    const double average = sum_ / frames_;
    sum_ = 0;
    frames_ = 0;
    if (holdWindows_ > 0) --holdWindows_;
    // Vsync holds a frame at the display's period, so "kept up" means close to it.
    if (scale_ >= 1.0f) {
        if (average > kTargetFrame * 1.08) {
            scale_ = kLowest;
            holdWindows_ = 20;
            calmWindows_ = 0;
        }
    } else if (average < kTargetFrame * kRoomToGrow) {
        if (++calmWindows_ >= 4 && holdWindows_ == 0) {
            scale_ = 1.0f;
            calmWindows_ = 0;
        }
    } else {
        calmWindows_ = 0;
    }
}

}  // namespace owl
