#include "app/RenderScale.h"

#include <algorithm>
#include <numeric>

namespace owl {

void RenderScale::add(double frameSeconds) {
    frames_[count_] = frameSeconds;
    if (++count_ < kWindowFrames) return;
    count_ = 0;
    const double average = std::accumulate(frames_, frames_ + kWindowFrames, 0.0) / kWindowFrames;
    // Down on the median, so one hitch (a scene load, a shader built) does not halve the picture
    // for the hold; up on the mean, so a window with any hitch in it is no room to spare.
    std::nth_element(frames_, frames_ + kWindowFrames / 2, frames_ + kWindowFrames);
    const double median = frames_[kWindowFrames / 2];
    if (holdWindows_ > 0) --holdWindows_;
    // Vsync holds a frame at the display's period, so "kept up" means close to it.
    if (scale_ >= 1.0f) {
        if (median > kTargetFrame * 1.08) {
            scale_ = kLowest;
            holdWindows_ = kHoldWindows;
            calmWindows_ = 0;
        }
    } else if (average < kTargetFrame * kRoomToGrow) {
        if (++calmWindows_ >= kCalmWindows && holdWindows_ == 0) {
            scale_ = 1.0f;
            calmWindows_ = 0;
        }
    } else {
        calmWindows_ = 0;
    }
}

}  // namespace owl
