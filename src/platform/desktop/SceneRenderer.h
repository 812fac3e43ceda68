#pragma once
// Draws the 3D scene from the camera director's view: the sky, every MeshShape instanced by
// kind (one draw per kind), lit by the LightSources nearest the camera, and rain while a
// RainArea is active.
#include <array>
#include <memory>
#include <vector>

#include "platform/CameraDirector.h"
#include "platform/desktop/GlMesh.h"
#include "platform/desktop/GlProgram.h"

namespace owl {
class Engine;
}

namespace owl::desktop {

class SceneRenderer {
public:
    SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Draws into the window's back buffer; the scene itself at `scale` of the window's pixels.
    void render(const Engine& engine, const CameraView& view, int width, int height, double time,
                float scale = 1.0f);
    // Draw calls of the last frame, for the frame statistics.
    [[nodiscard]] int drawCalls() const noexcept { return drawCalls_; }

private:
    void gatherShapes(const Engine& engine, const Vec3& eye, float cullDistance);
    void setLights(const Engine& engine, const Vec3& eye);

    GlProgram shapes_, sky_, rain_;
    std::unique_ptr<GlMesh> box_, cylinder_, sphere_, plane_, quad_;
    std::array<std::vector<ShapeInstance>, 5> batches_;
    void resizeTarget(int width, int height);
    GLuint emptyVao_ = 0;
    GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    float rainDensity_ = 0;
    int drawCalls_ = 0;
};

}  // namespace owl::desktop
