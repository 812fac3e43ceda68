#include "app/RenderScale.h"

#include <algorithm>

namespace owl {

void RenderScale::add(double frameSeconds) {
    sum_ += frameSeconds;
    if (++frames_ < kWindowFrames) return;
    const double average = sum_ / frames_;
    sum_ = 0;
    frames_ = 0;
    if (holdWindows_ > 0) --holdWindows_;
    // Vsync holds a frame at the display's period, so "kept up" means close to it.
    if (average > kTargetFrame * 1.08) {
        calmWindows_ = 0;
        if (scale_ > kLowest) {
            scale_ = scale_ >= 1.0f ? kFirstStep : std::max(kLowest, scale_ - kStep);
            holdWindows_ = 20;
        }
    } else if (++calmWindows_ >= 4 && holdWindows_ == 0 && scale_ < 1.0f) {
        scale_ = scale_ + kStep > kFirstStep + 1e-4f ? 1.0f : scale_ + kStep;
        calmWindows_ = 0;
    }
}

}  // namespace owl
