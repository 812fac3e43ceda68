#include "shell/FPSCounter.h"

#include "core/Application.h"
#include "core/Engine.h"
#include "core/Time.h"
#include "shell/NumberText.h"
#include "ui/Text.h"

namespace owl {

void FPSCounter::onStart() {
    engine().app().setTargetFrameRate(300);
}

void FPSCounter::onFrame() {
    frameCount_ += 1.0f;
    dt_ += engine().time().deltaTime();
    const double period = 1.0 / updateRate_;
    if (static_cast<double>(dt_) > period) {
        fps_ = frameCount_ / dt_;
        frameCount_ = 0;
        // The excess carries into the next period while the count restarts, so steady 60 fps
        // reads 56.25 after the first readout.
        dt_ = static_cast<float>(dt_ - period);
        if (fpsText_) fpsText_->setText(plainNumberText(fps_));
    }
}

}  // namespace owl
