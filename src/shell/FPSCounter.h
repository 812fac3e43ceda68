#pragma once
// A frame-rate readout, written about `updateRate` times a second. It raises the frame-rate
// target to 300 so that the readout shows what the device can do.
#include "core/Component.h"

namespace owl {

class Text;

class FPSCounter : public ComponentOf<FPSCounter> {
  public:
    explicit FPSCounter(Text* fpsText = nullptr) : fpsText_(fpsText) {}

    void onStart() override;
    void onFrame() override;

  private:
    float frameCount_ = 0;
    float dt_ = 0;
    float fps_ = 0;
    float updateRate_ = 4.0f;
    Ref<Text> fpsText_;
};

}  // namespace owl
