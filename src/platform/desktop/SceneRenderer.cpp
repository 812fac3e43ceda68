#include "desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <utility>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "desktop/SceneShaders.h"
#include "desktop/ShapeGeometry.h"
#include "render/RainArea.h"
#include "render/SkyBand.h"
#include "render/StreetGrid.h"

namespace owl::desktop {

namespace {

// OWL_LOOK_OFF=shadows,furniture,... leaves those parts of the look out, for measuring.
LookParts lookOffFromEnvironment() {
    const char* off = std::getenv("OWL_LOOK_OFF");
    if (!off) return 0;
    const LookSwitches switches = parseLookOff(off);
    for (const std::string& name : switches.unknown)
        std::fprintf(stderr, "OWL_LOOK_OFF: no part of the look is called \"%s\" (%s)\n",
                     name.c_str(), lookPartNames().c_str());
    return switches.off;
}

constexpr int kStars = 500;
constexpr int kLampUnit = 1;    // the lamp light map's texture unit (unit 0 is the upscale's)
constexpr int kFacadeUnit = 2;  // the baked city's window atlas
constexpr float kFogDensityDry = 0.0085f, kFogDensityRain = 0.016f;
// A round shape narrower than this many pixels across its axis is drawn with the coarse
// meshes: at that size six facets round stray from a circle by half a pixel at most, and so do
// its rings, 60 degrees apart as the facets are.
constexpr float kCoarseBelowPixels = 8.0f;
constexpr int kCoarseSegments = 6, kCoarseRings = 3;
// Narrower than this, four facets and two rings stray as little: a far head is an octahedron of
// 8 triangles instead of 24, a far pole a prism of 12 instead of 20.
constexpr float kTinyBelowPixels = 3.4f;
constexpr int kTinySegments = 4, kTinyRings = 2;
// Shadows farther than this are too small and too fogged to see.
constexpr float kShadowReach = 90.0f;
const glm::vec3 kFogColor(0.135f, 0.085f, 0.085f);  // the sodium glow of the city on low cloud
// The sky is drawn down to this sine of the elevation below the horizon: under it the sky's
// shader gives plain haze (its distant towers stand from -0.05, the moon's halo has faded).
constexpr float kSkyLowest = 0.06f;

std::unique_ptr<GlMesh> meshOf(const Geometry& g) {
    return std::make_unique<GlMesh>(g.vertices, g.indices);
}

// World to camera for a world whose +x is to the right of a viewer looking along +z.
glm::mat4 viewMatrix(const CameraView& view) {
    const glm::mat3 r = glm::mat3_cast(view.rotation);
    const glm::vec3 right = r[0], up = r[1], forward = r[2];
    glm::mat4 m(1.0f);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = right[i];
        m[i][1] = up[i];
        m[i][2] = -forward[i];
    }
    m[3][0] = -glm::dot(right, view.position);
    m[3][1] = -glm::dot(up, view.position);
    m[3][2] = glm::dot(forward, view.position);
    return m;
}

}  // namespace

SceneRenderer::SceneRenderer()
    : depth_(SceneShaders::depthVertex, SceneShaders::depthFragment),
      sky_(SceneShaders::skyVertex, SceneShaders::skyFragment),
      stars_(SceneShaders::starVertex, SceneShaders::starFragment),
      shadow_(SceneShaders::shadowVertex(), SceneShaders::shadowFragment),
      rain_(SceneShaders::rainVertex, SceneShaders::rainFragment),
      upscale_(SceneShaders::upscaleVertex, SceneShaders::upscaleFragment),
      box_(meshOf(ShapeGeometry::box())),
      rim_(meshOf(ShapeGeometry::rim())),
      cylinder_(meshOf(ShapeGeometry::cylinder())),
      sphere_(meshOf(ShapeGeometry::sphere())),
      coarseCylinder_(meshOf(ShapeGeometry::cylinder(kCoarseSegments))),
      coarseSphere_(meshOf(ShapeGeometry::sphere(kCoarseSegments, kCoarseRings))),
      tinyCylinder_(meshOf(ShapeGeometry::cylinder(kTinySegments))),
      tinySphere_(meshOf(ShapeGeometry::sphere(kTinySegments, kTinyRings))),
      plane_(meshOf(ShapeGeometry::plane())),
      quad_(meshOf(ShapeGeometry::quad())),
      lookOff_(lookOffFromEnvironment()),
      effects_(lookOff_) {
    glGenVertexArrays(1, &emptyVao_);
    // The window's depth buffer is an attachment of type "none" when it has none (asking its
    // size then would be an error).
    GLint depthType = GL_NONE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    windowHasDepth_ = depthType != GL_NONE;
    shapeBatches_.hideParts(lookOff_);
    lights_.hideParts(lookOff_);
    blobShadows_.hideParts(lookOff_);
    bakedCityOn_ = !(lookOff_ & lookBit(LookPart::BakedCity));
}

SceneRenderer::~SceneRenderer() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colorTexture_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void SceneRenderer::resizeTarget(int width, int height) {
    if (width == targetWidth_ && height == targetHeight_) return;
    targetWidth_ = width;
    targetHeight_ = height;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &colorTexture_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    // Stored in the window's own byte order (BGRA), so the copy onto it can take a software
    // rasteriser's fast path: an unsized format, so the driver keeps the order it is given
    // rather than choosing RGBA.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
    // Unfiltered: the scene is drawn at full or half size, so each texel lands on one pixel or
    // on two by two, and a software rasteriser copies unfiltered texels many times faster.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneRenderer::LightUniforms SceneRenderer::lightUniforms() const {
    LightUniforms u;
    const auto& table = lights_.table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PickedLight& light = table[i];
        const Vec3 p = light.position;
        // The cone fades from the outer edge (cos of half the angle) to the inner (60% of it):
        // t = dot(to the light, forward) * scale + offset, so a point light has scale 0, offset 1.
        float scale = 0.0f, offset = 1.0f;
        if (light.spot) {
            const float half = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
            const float outer = std::cos(half), inner = std::cos(half * 0.6f);
            scale = -1.0f / std::max(inner - outer, 1e-4f);  // `to the light` points backwards
            offset = -outer * -scale;
        }
        const float values[12] = {p.x,
                                  p.y,
                                  p.z,
                                  1.0f / (light.range * light.range),
                                  light.color.r,
                                  light.color.g,
                                  light.color.b,
                                  scale,
                                  light.forward.x,
                                  light.forward.y,
                                  light.forward.z,
                                  offset};
        std::copy_n(values, 4, u.position.begin() + 4 * static_cast<long>(i));
        std::copy_n(values + 4, 4, u.color.begin() + 4 * static_cast<long>(i));
        std::copy_n(values + 8, 4, u.cone.begin() + 4 * static_cast<long>(i));
    }
    return u;
}

void SceneRenderer::setLights(GlProgram& program, const LightUniforms& lights) {
    constexpr int n = LightPicker::kTableSize;
    glUniform4fv(program.uniform("uLightPos"), n, lights.position.data());
    glUniform4fv(program.uniform("uLightColor"), n, lights.color.data());
    glUniform4fv(program.uniform("uLightCone"), n, lights.cone.data());
}

void SceneRenderer::updateRain(const Engine& engine) {
    rainDensity_ = 0;
    engine.forEach<RainArea>([&](RainArea& rain) {
        if (rain.object().activeInHierarchy())
            rainDensity_ = std::max(rainDensity_, std::clamp(rain.density, 0.0f, 1.0f));
    });
}

void SceneRenderer::gatherShadows(const Engine& engine, const CameraView& view, float reach) {
    if (!(lookOff_ & lookBit(LookPart::Shadows)))
        blobShadows_.gather(engine, view.position, view.rotation * Vec3(0.0f, 0.0f, 1.0f),
                            std::min(reach, kShadowReach));
}

void SceneRenderer::drawShadows() {
    const auto& shadows = blobShadows_.instances();
    if ((lookOff_ & lookBit(LookPart::Shadows)) || shadows.empty()) return;
    // Darkens what is already drawn, tested against the ground's depth but leaving it as it is;
    // pulled towards the eye so the road under it never wins.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    shadow_.use();
    glUniformMatrix4fv(shadow_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
    glUniform3fv(shadow_.uniform("uCamPos"), 1, glm::value_ptr(frame_.eye));
    glUniform1f(shadow_.uniform("uFogDensity"), frame_.fogDensity);
    plane_->drawInstanced(shadows);
    ++drawCalls_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

const BlockVisibility* SceneRenderer::streetBlocks(const Engine& engine) {
    const BlockVisibility* blocks = nullptr;
    engine.forEach<StreetGrid>([&](StreetGrid& grid) {
        if (grid.object().activeInHierarchy() && !grid.object().destroying()) blocks = &grid.blocks;
    });
    return blocks;
}

bool SceneRenderer::layFacadeDepth(GlMesh& box) {
    bool laid = false;
    for (int lights = ShapeBatches::kLightCounts - 1; lights >= 0; --lights) {
        const auto& batch = shapeBatches_.batch(MeshKind::Box, Surface::Facade, lights);
        if (batch.empty()) continue;
        if (!laid) {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            depth_.use();
            glUniformMatrix4fv(depth_.uniform("uViewProj"), 1, GL_FALSE,
                               glm::value_ptr(frame_.viewProj));
            laid = true;
        }
        box.drawInstanced(batch);
        ++drawCalls_;
    }
    if (laid) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return laid;
}

void SceneRenderer::prepareCity(const Engine& engine, const ShapeBatches::View& view) {
    shownBoxes_.clear();
    if (!bakedCityOn_) return;
    if (staticCity_.update(engine, [this](std::uint64_t key) { return cityMeshes_.known(key); }))
        cityChanged_ = true;
    staticCity_.visible(view, visibleChunks_);
    for (const int index : visibleChunks_) {
        const CityChunk& chunk = staticCity_.chunks()[static_cast<std::size_t>(index)];
        for (std::size_t box = 0; box < chunk.boxes.size(); ++box) {
            const BakedBox& b = chunk.boxes[box];
            ShownBoxes shown{chunk.key, box, box + 1, 0, {}};
            shown.lights =
                lights_.lightsFor(b.centre, 0.5f * glm::length(b.size), shown.lightIndices);
            ShownBoxes* last = shownBoxes_.empty() ? nullptr : &shownBoxes_.back();
            if (last && last->key == chunk.key && last->end == box &&
                last->lights == shown.lights && last->lightIndices == shown.lightIndices)
                last->end = box + 1;
            else
                shownBoxes_.push_back(shown);
        }
    }
}

GlProgram& SceneRenderer::shapeProgram(Surface surface, int lights) {
    const std::size_t at =
        static_cast<std::size_t>(static_cast<int>(surface) * ShapeBatches::kLightCounts + lights);
    if (!shapes_[at])
        shapes_[at] = std::make_unique<GlProgram>(SceneShaders::shapeVertex(surface),
                                                  SceneShaders::shapeFragment(surface, lights));
    GlProgram& program = *shapes_[at];
    program.use();
    if (primedShapes_.test(at)) return program;
    primedShapes_.set(at);
    setFrameUniforms(program, lights);
    glUniform1f(program.uniform("uWetness"), rainDensity_);
    return program;
}

GlProgram& SceneRenderer::cityProgram(int lights) {
    GlProgram& program = cityMeshes_.program(lights);
    program.use();
    const auto at = static_cast<std::size_t>(lights);
    if (primedCity_.test(at)) return program;
    primedCity_.set(at);
    setFrameUniforms(program, lights);
    glUniform1i(program.uniform("uFacades"), kFacadeUnit);
    return program;
}

void SceneRenderer::setFrameUniforms(GlProgram& program, int lights) {
    glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
    glUniform3fv(program.uniform("uCamPos"), 1, glm::value_ptr(frame_.eye));
    glUniform3fv(program.uniform("uFogColor"), 1, glm::value_ptr(kFogColor));
    glUniform1f(program.uniform("uFogDensity"), frame_.fogDensity);
    glUniform1i(program.uniform("uLampCells"), kLampUnit);
    glUniform4fv(program.uniform("uLampMap"), 1, lampTextures_.placement());
    glUniform3fv(program.uniform("uLampColor"), 1, glm::value_ptr(lampTextures_.color()));
    glUniform1f(program.uniform("uLampHeightInverse"), 1.0f / lampTextures_.lampHeight());
    if (lights > 0) setLights(program, lightTable_);
}

void SceneRenderer::drawCity() {
    if (std::exchange(cityChanged_, false)) cityMeshes_.upload(staticCity_);
    if (shownBoxes_.empty()) return;
    cityMeshes_.bindAtlas(kFacadeUnit);
    glEnable(GL_CULL_FACE);
    // Near to far: the nearest blocks hide most of the rest, which then fail the depth test.
    for (const ShownBoxes& run : shownBoxes_) {
        GlProgram& program = cityProgram(run.lights);
        if (run.lights > 0) glUniform4fv(program.uniform("uBoxLights"), 1, run.lightIndices.data());
        cityMeshes_.draw(run.key, run.first, run.end);
        ++drawCalls_;
    }
    // The city is shaded while the shapes are still being sent.
    glFlush();
}

void SceneRenderer::clear(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.02f, 0.025f, 0.05f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::prepare(const Engine& engine, const CameraView& view, int windowWidth,
                            int windowHeight, float scale) {
    scale = std::clamp(scale, 0.25f, 1.0f);
    // Always drawn into a target of its own, then copied or stretched onto the window.
    const bool fullSize = scale >= 0.999f;
    const int width = fullSize ? windowWidth : std::max(1, static_cast<int>(windowWidth * scale));
    const int height =
        fullSize ? windowHeight : std::max(1, static_cast<int>(windowHeight * scale));
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 projection =
        glm::perspective(glm::radians(view.fieldOfView), aspect, view.nearClip, view.farClip);
    const glm::mat4 viewProj = projection * viewMatrix(view);
    updateRain(engine);
    const float fogDensity = glm::mix(kFogDensityDry, kFogDensityRain, rainDensity_);
    // Beyond this the fog hides 99% of a shape.
    const float cullDistance = std::min(view.farClip, 4.6f / fogDensity);
    if (lampMap_.update(engine)) lampMapChanged_ = true;
    effects_.prepare(engine, view, rainDensity_);
    lights_.pick(engine, view.position, cullDistance);
    effects_.addFlashLights(lights_);
    // A shape narrower than about a pixel would be drawn as a flickering speck, if at all.
    const float pixelAngle =
        2.0f * std::tan(glm::radians(view.fieldOfView) * 0.5f) / static_cast<float>(height);
    const ShapeBatches::View shapesView{view.position,
                                        view.rotation * Vec3(0.0f, 0.0f, 1.0f),
                                        cullDistance,
                                        ViewFrustum(viewProj),
                                        0.5f * pixelAngle,
                                        streetBlocks(engine),
                                        bakedCityOn_ ? &staticCity_ : nullptr,
                                        kCoarseBelowPixels * pixelAngle,
                                        kTinyBelowPixels * pixelAngle};
    prepareCity(engine, shapesView);
    shapeBatches_.gather(engine, shapesView, lights_);
    gatherShadows(engine, view, cullDistance);
    frame_ = {width, height, windowWidth, windowHeight, viewProj, view.position, fogDensity};
}

void SceneRenderer::draw(double time) {
    const auto& [width, height, windowWidth, windowHeight, viewProj, eye, fogDensity] = frame_;
    drawCalls_ = 0;
    // At full size onto a window with depth, the scene is drawn straight onto it: nothing to copy.
    const bool ontoWindow = windowHasDepth_ && width == windowWidth && height == windowHeight;
    if (!ontoWindow) resizeTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, ontoWindow ? 0 : framebuffer_);
    if (std::exchange(lampMapChanged_, false)) {
        lampTextures_.upload(lampMap_);
        lampMap_.dropCells();
    }
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    // The haze covers the pixels no shape is drawn on, where the sky is not drawn.
    const bool skyOn = !(lookOff_ & lookBit(LookPart::Sky));
    glClearColor(kFogColor.r, kFogColor.g, kFogColor.b, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    // Near to far within each list, big occluders first, the ground last: hidden fragments
    // fail the depth test before they are shaded. The view flips handedness, so outward faces
    // arrive clockwise.
    const std::pair<MeshKind, GlMesh*> order[] = {{MeshKind::Box, box_.get()},
                                                  {MeshKind::Cylinder, cylinder_.get()},
                                                  {MeshKind::Sphere, sphere_.get()},
                                                  {MeshKind::CoarseCylinder, coarseCylinder_.get()},
                                                  {MeshKind::CoarseSphere, coarseSphere_.get()},
                                                  {MeshKind::TinyCylinder, tinyCylinder_.get()},
                                                  {MeshKind::TinySphere, tinySphere_.get()},
                                                  {MeshKind::Rim, rim_.get()},
                                                  {MeshKind::Quad, quad_.get()},
                                                  {MeshKind::RaisedPlane, plane_.get()},
                                                  {MeshKind::Plane, plane_.get()}};
    // A program's uniforms are set when the frame first uses it.
    lightTable_ = lightUniforms();
    primedShapes_.reset();
    primedCity_.reset();
    lampTextures_.bind(kLampUnit);
    glFrontFace(GL_CW);
    drawCity();
    for (const auto& [kind, mesh] : order) {
        // Planes and quads are seen from both sides.
        const bool flat = kind == MeshKind::RaisedPlane || kind == MeshKind::Plane;
        if (kind == MeshKind::Quad || flat)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // Near to far by their centres still leaves a big building's faces shaded under the
        // nearer ones drawn after it (about 0.9 box fragments shaded per pixel where 0.5 show):
        // the depth of buildings drawn as shapes goes first, so their facades are shaded once,
        // only where they show. The other boxes (vehicles, furniture, people) shade cheaply and
        // seldom hide one another: laying their depth too would cost more triangles than it
        // saves fragments.
        const bool facadeDepthLaid = kind == MeshKind::Box && layFacadeDepth(*mesh);
        // The wet road before the ground it lies on.
        using Surfaces = std::array<Surface, kSurfaceCount>;
        static constexpr Surfaces kUsual{Surface::Plain, Surface::Facade, Surface::WetRoad};
        static constexpr Surfaces kGround{Surface::WetRoad, Surface::Plain, Surface::Facade};
        for (const Surface surface : flat ? kGround : kUsual) {
            const bool onLaidDepth = facadeDepthLaid && surface == Surface::Facade;
            if (onLaidDepth) {
                glDepthFunc(GL_LEQUAL);
                glDepthMask(GL_FALSE);
            }
            // The most lit first: they are the shapes nearest the bus.
            for (int lights = ShapeBatches::kLightCounts - 1; lights >= 0; --lights) {
                const auto& batch = shapeBatches_.batch(kind, surface, lights);
                if (batch.empty()) continue;
                shapeProgram(surface, lights);
                mesh->drawInstanced(batch);
                ++drawCalls_;
            }
            if (onLaidDepth) {
                glDepthFunc(GL_LESS);
                glDepthMask(GL_TRUE);
            }
        }
        // A software rasteriser starts shading only what has been flushed: the buildings are
        // shaded while the rest of the city is still being sent.
        if (kind == MeshKind::Box) glFlush();
    }
    glDisable(GL_CULL_FACE);
    drawShadows();

    // The sky last, only where nothing else was drawn, at the far plane.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    sky_.use();
    glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(sky_.uniform("uCamPos"), 1, glm::value_ptr(eye));
    glUniform3fv(sky_.uniform("uFogColor"), 1, glm::value_ptr(kFogColor));
    glUniform4fv(sky_.uniform("uSkyBand"), 1,
                 glm::value_ptr(SkyBand(viewProj, eye, kSkyLowest).plane()));
    glEnable(GL_CLIP_DISTANCE0);
    glDrawArrays(GL_TRIANGLES, 0, skyOn ? 3 : 0);
    glDisable(GL_CLIP_DISTANCE0);
    ++drawCalls_;
    if (rainDensity_ < 1.0f && skyOn) {
        stars_.use();
        glUniformMatrix4fv(stars_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(kStars * (1.0f - rainDensity_)));
        ++drawCalls_;
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // After the sky, so a spark against it is not painted over.
    effects_.draw(viewProj, eye, fogDensity, drawCalls_);

    if (rainDensity_ > 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthMask(GL_FALSE);
        rain_.use();
        glUniformMatrix4fv(rain_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(rain_.uniform("uCamPos"), 1, glm::value_ptr(eye));
        glUniform1f(rain_.uniform("uTime"), static_cast<float>(std::fmod(time, 1000.0)));
        glUniform1f(rain_.uniform("uDensity"), 0.6f + 0.4f * rainDensity_);
        glBindVertexArray(emptyVao_);
        glDrawArraysInstanced(GL_LINES, 0, 2, static_cast<GLsizei>(2500 * rainDensity_));
        ++drawCalls_;
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    // Sent at once: the rasteriser shades it while the game runs its next frame.
    glFlush();
    copy_ = {!ontoWindow, windowWidth, windowHeight};
}

void SceneRenderer::copyOntoWindow() {
    if (!std::exchange(copy_.due, false)) return;
    // Copied or doubled onto the window as one unfiltered, unblended quad of a BGRA texture,
    // onto a window without depth: a software rasteriser fills that along its fast path for
    // plain rectangles, which copies texels as they are, quicker than a framebuffer blit or a
    // filtered quad.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, copy_.windowWidth, copy_.windowHeight);
    glDisable(GL_DEPTH_TEST);
    upscale_.use();
    glUniform1i(upscale_.uniform("uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // Sent at once, so the rasteriser copies while the UI is sent after it.
    glFlush();
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace owl::desktop
