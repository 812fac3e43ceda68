/*
 * Advances both clocks once per frame, summing in double so that rounding the deltas to float
 * never accumulates.
 */
#include "core/Time.h"

namespace owl {

void Time::beginFrame(double realSeconds) noexcept {
    const double scaled = realSeconds * static_cast<double>(timeScale_);
    realTime_ += realSeconds;
    gameTime_ += scaled;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    deltaTime_ = static_cast<float>(scaled);
    ++frameCount_;
}

}  // namespace owl
