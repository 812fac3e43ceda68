#pragma once
// Chooses the view the renderer draws from: the active camera with the highest priority (the
// one switched on last among equals), blending from the previous view over the new camera's
// `blendSeconds`. Pure logic, so the cut-scene camera rules are tested headless.
#include <optional>

#include "core/Math.h"
#include "render/CameraChoice.h"

namespace owl {

class Camera;
class Engine;

struct CameraView {
    Vec3 position{0.0f};
    Quat rotation = kIdentityRotation;
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1500.0f;
};

class CameraDirector {
  public:
    // The view for this frame, or none when no camera is active. Call once per frame.
    std::optional<CameraView> update(const Engine& engine);
    // The camera that wins now (the blend's target); null when none is active.
    [[nodiscard]] const Camera* current() const noexcept { return current_; }

  private:
    CameraChoice choice_;
    const Camera* current_ = nullptr;
    std::optional<CameraView> last_;
    CameraView blendFrom_;
    double blendStart_ = 0;
    float blendSeconds_ = 0;
};

}  // namespace owl
