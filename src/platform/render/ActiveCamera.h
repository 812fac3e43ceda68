#pragma once
// Reports the camera the player sees through: a `camera` trace line (object, blend) each time
// another camera takes the view, headless as on the desktop, so a cut-scene's cuts and blends
// are seen in the trace. Stepped after the late step, when the frame's cameras are set.
#include "core/EngineService.h"
#include "render/CameraChoice.h"

namespace owl {

class Engine;

class ActiveCamera : public EngineService {
  public:
    explicit ActiveCamera(Engine& engine) : engine_(engine) {}

    void step(const Time& time, double realSeconds) override;
    // The camera that took the view at the last step; null when none is active.
    [[nodiscard]] const Camera* current() const noexcept { return current_; }
    void objectDestroyed(SceneObject& object) override;

  private:
    Engine& engine_;
    CameraChoice choice_;
    const Camera* current_ = nullptr;
};

}  // namespace owl
