#pragma once
// Draws the 3D scene from the camera director's view: every MeshShape instanced by kind (one
// draw per kind, surface and number of moving lights, near to far), lit by the baked street
// lamps and the few moving LightSources that reach it, then the sky and stars where nothing else
// was drawn, and rain while a RainArea is active. The scene is drawn into a texture of its own,
// at full or half size, and copied or doubled onto the window; always at full size, it is drawn
// straight onto a window that has a depth buffer for it.
#include <array>
#include <bitset>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "desktop/GlCityChunks.h"
#include "desktop/GlLightMap.h"
#include "desktop/GlMesh.h"
#include "desktop/GlProgram.h"
#include "desktop/LookEffects.h"
#include "render/BlobShadows.h"
#include "render/CameraDirector.h"
#include "render/LightMap.h"
#include "render/LightPicker.h"
#include "render/LookPart.h"
#include "render/ShapeBatches.h"
#include "render/StaticCity.h"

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

    // No camera looks at the scene (a menu over its background): the window's back buffer takes
    // the night colour only.
    static void clear(int width, int height);
    // A frame's scene in three steps, at `scale` of the window's pixels. `prepare` reads the
    // scene and picks what to draw without touching GL, so it can run while the rasteriser still
    // shades the last frame; `draw` sends it; `copyOntoWindow` puts what `draw` drew into the
    // scene's own target onto the window's back buffer (nothing when it was drawn straight onto
    // the window). The copy waits for the scene to be shaded, so it may come after the next
    // frame's `prepare`.
    void prepare(const Engine& engine, const CameraView& view, int width, int height,
                 float scale = 1.0f);
    void draw(double time);
    void copyOntoWindow();
    // Draw calls of the last frame, for the frame statistics.
    [[nodiscard]] int drawCalls() const noexcept { return drawCalls_; }

  private:
    void updateRain(const Engine& engine);
    // Blob shadows under the buses, cars and people: blended onto the ground after the shapes.
    void gatherShadows(const Engine& engine, const CameraView& view, float reach);
    void drawShadows();
    // The active city's street grid, for what its canyons hide; null without one.
    [[nodiscard]] static const BlockVisibility* streetBlocks(const Engine& engine);
    // The picked lights as the shape shaders read them: three vec4 per light.
    struct LightUniforms {
        std::array<float, 4 * LightPicker::kTableSize> position{}, color{}, cone{};
    };
    [[nodiscard]] LightUniforms lightUniforms() const;
    static void setLights(GlProgram& program, const LightUniforms& lights);
    void resizeTarget(int width, int height);

    // What `prepare` chose, for `draw`.
    struct Frame {
        int width = 0, height = 0;              // the scene's own target
        int windowWidth = 0, windowHeight = 0;  // the window it is shown on
        glm::mat4 viewProj{1.0f};
        Vec3 eye{0.0f};
        float fogDensity = 0;
    };

    // The program of a surface lit by `lights` moving lights, in use and with the frame's
    // uniforms set. Each is compiled when first drawn with: the rasteriser keeps a megabyte or
    // two for every program, and a city of baked buildings never draws most facade programs.
    GlProgram& shapeProgram(Surface surface, int lights);
    // The same for the baked city's programs.
    [[nodiscard]] GlProgram& cityProgram(int lights);
    // The uniforms every shape and city program reads, for the program in use.
    void setFrameUniforms(GlProgram& program, int lights);

    // One per surface and number of moving lights, made when first used.
    std::array<std::unique_ptr<GlProgram>, kSurfaceCount * ShapeBatches::kLightCounts> shapes_;
    // Which programs have this frame's uniforms.
    std::bitset<kSurfaceCount * ShapeBatches::kLightCounts> primedShapes_;
    std::bitset<ShapeBatches::kLightCounts> primedCity_;
    LightUniforms lightTable_;
    // Lays the depth of the frame's facade boxes (buildings drawn as shapes) without shading
    // them; false when there are none.
    bool layFacadeDepth(GlMesh& box);
    // The baked city: follows the scene and picks the chunks the view shows (no GL)...
    void prepareCity(const Engine& engine, const ShapeBatches::View& view);
    // ...and draws them, nearest first, before every shape.
    void drawCity();

    GlProgram depth_, sky_, stars_, shadow_, rain_, upscale_;
    std::unique_ptr<GlMesh> box_, rim_, cylinder_, sphere_, coarseCylinder_, coarseSphere_,
        tinyCylinder_, tinySphere_, plane_, quad_;
    LightPicker lights_;
    LightMap lampMap_;
    GlLightMap lampTextures_;
    ShapeBatches shapeBatches_;
    BlobShadows blobShadows_;
    StaticCity staticCity_;
    GlCityChunks cityMeshes_;
    bool cityChanged_ = false;  // chunks baked since they were last uploaded
    // What the frame shows of the baked city: runs of a chunk's boxes (near chunks first) that
    // the same moving lights reach, most of a chunk one run without any.
    struct ShownBoxes {
        std::uint64_t key;
        std::size_t first, end;
        int lights;
        std::array<float, LightPicker::kLightsPerShape> lightIndices;
    };
    std::vector<ShownBoxes> shownBoxes_;
    std::vector<int> visibleChunks_;
    // OWL_LOOK_OFF=baked draws the buildings as shapes again, to measure what baking saves.
    bool bakedCityOn_ = true;
    // A window with a depth buffer takes a full-size scene straight, without a copy.
    bool windowHasDepth_ = false;
    // The parts of the look OWL_LOOK_OFF leaves out, to measure what they cost.
    LookParts lookOff_ = 0;
    // Wet-road reflections, raindrop splashes, sparks of a knock.
    LookEffects effects_;
    GLuint emptyVao_ = 0;
    GLuint framebuffer_ = 0, colorTexture_ = 0, depthBuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    float rainDensity_ = 0;
    int drawCalls_ = 0;
    Frame frame_;
    // The copy the picture drawn last is owed.
    struct Copy {
        bool due = false;
        int windowWidth = 0, windowHeight = 0;
    } copy_;
    bool lampMapChanged_ = false;  // baked again since it was last uploaded
};

}  // namespace owl::desktop
