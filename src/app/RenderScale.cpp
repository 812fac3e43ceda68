#include "app/RenderScale.h"

#include <algorithm>
#include <numeric>

namespace owl {

void RenderScale::stepDown() {
    scale_ = kLowest;
    holdWindows_ = kHoldWindows;
    calmWindows_ = 0;
    halfWindows_ = 0;
    // A try that did not keep up waits twice as long before the next; any other slow spell
    // (a busier street) starts the count afresh.
    tryWindows_ = trying_ ? std::min(2 * tryWindows_, kLongestTryWindows) : kFirstTryWindows;
    trying_ = false;
}

void RenderScale::add(double frameSeconds) {
    if (staleFrames_ > 0) {
        --staleFrames_;
        return;
    }
    frames_[count_] = frameSeconds;
    ++count_;
    // A try that plainly does not keep up ends on its first frames.
    if (trying_ && count_ == kTryFrames) {
        std::nth_element(frames_, frames_ + kTryFrames / 2, frames_ + kTryFrames);
        if (frames_[kTryFrames / 2] > kTargetFrame * kKeptUp) {
            stepDown();
            count_ = 0;
            return;
        }
    }
    if (count_ < kWindowFrames) return;
    count_ = 0;
    const double average = std::accumulate(frames_, frames_ + kWindowFrames, 0.0) / kWindowFrames;
    // Down on the median, so one hitch (a scene load, a shader built) does not halve the picture
    // for the hold; up on the mean, so a window with any hitch in it is no room to spare.
    std::nth_element(frames_, frames_ + kWindowFrames / 2, frames_ + kWindowFrames);
    const double median = frames_[kWindowFrames / 2];
    if (holdWindows_ > 0) --holdWindows_;
    if (scale_ >= 1.0f) {
        if (median > kTargetFrame * kKeptUp)
            stepDown();
        else
            trying_ = false;  // full size keeps up: the next slow spell starts a new count
        return;
    }
    ++halfWindows_;
    if (average < kTargetFrame * kRoomToGrow) {
        if (++calmWindows_ >= kCalmWindows && holdWindows_ == 0) {
            scale_ = 1.0f;
            calmWindows_ = 0;
        }
    } else {
        calmWindows_ = 0;
    }
    if (scale_ < 1.0f && halfWindows_ >= tryWindows_) {
        scale_ = 1.0f;
        calmWindows_ = 0;
        trying_ = true;
        staleFrames_ = kStaleFrames;
    }
}

}  // namespace owl
