#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Engine.h"
#include "platform/LightSource.h"
#include "platform/MeshShape.h"
#include "platform/RainArea.h"
#include "platform/desktop/SceneShaders.h"
#include "platform/desktop/ShapeGeometry.h"

namespace owl::desktop {

namespace {

enum Batch { kBox, kCylinder, kSphere, kPlane, kQuad };

constexpr float kFogDensityDry = 0.0085f, kFogDensityRain = 0.016f;
const glm::vec3 kFogColor(0.135f, 0.085f, 0.085f);  // the sodium glow of the city on low cloud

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

void push(std::vector<ShapeInstance>& batch, const glm::mat4& model, const MeshShape& shape,
          float seed) {
    ShapeInstance instance{};
    std::copy_n(glm::value_ptr(model), 16, instance.model);
    const Color& c = shape.color;
    const Color& e = shape.emissive;
    std::copy_n(std::array<float, 4>{c.r, c.g, c.b, c.a}.data(), 4, instance.color);
    std::copy_n(std::array<float, 4>{e.r, e.g, e.b, 1.0f}.data(), 4, instance.emissive);
    instance.params[0] = shape.litWindows ? 1.0f : 0.0f;
    instance.params[1] = shape.wetRoad ? 1.0f : 0.0f;
    instance.params[2] = seed;
    batch.push_back(instance);
}

}  // namespace

SceneRenderer::SceneRenderer()
    : shapes_(SceneShaders::shapeVertex, SceneShaders::shapeFragment),
      sky_(SceneShaders::skyVertex, SceneShaders::skyFragment),
      rain_(SceneShaders::rainVertex, SceneShaders::rainFragment),
      box_(meshOf(ShapeGeometry::box())),
      cylinder_(meshOf(ShapeGeometry::cylinder())),
      sphere_(meshOf(ShapeGeometry::sphere())),
      plane_(meshOf(ShapeGeometry::plane())),
      quad_(meshOf(ShapeGeometry::quad())) {
    glGenVertexArrays(1, &emptyVao_);
}

SceneRenderer::~SceneRenderer() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void SceneRenderer::resizeTarget(int width, int height) {
    if (width == targetWidth_ && height == targetHeight_) return;
    targetWidth_ = width;
    targetHeight_ = height;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::gatherShapes(const Engine& engine, const Vec3& eye, float cullDistance) {
    for (auto& batch : batches_) batch.clear();
    rainDensity_ = 0;
    engine.forEach<RainArea>([&](RainArea& rain) {
        if (rain.object().activeInHierarchy())
            rainDensity_ = std::max(rainDensity_, std::clamp(rain.density, 0.0f, 1.0f));
    });
    engine.forEach<MeshShape>([&](MeshShape& shape) {
        const SceneObject& object = shape.object();
        if (!object.activeInHierarchy() || object.destroying()) return;
        const Quat rotation = object.rotation();
        const Vec3 centre = object.position() + rotation * shape.offset;
        const Vec3 size = shape.size * object.localScale();
        // Shapes lost in the fog are not worth their vertices.
        const float radius = 0.5f * glm::length(size);
        if (glm::distance(centre, eye) - radius > cullDistance) return;
        const glm::mat4 placed = glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(rotation);
        const float seed = std::fmod(std::abs(centre.x * 0.37f + centre.z * 0.71f), 97.0f);
        switch (shape.kind) {
            case ShapeKind::Box:
                push(batches_[kBox], glm::scale(placed, size), shape, seed);
                break;
            case ShapeKind::Cylinder:
                push(batches_[kCylinder], glm::scale(placed, size), shape, seed);
                break;
            case ShapeKind::Sphere:
                push(batches_[kSphere], glm::scale(placed, size), shape, seed);
                break;
            case ShapeKind::Capsule: {
                // A capsule is a cylinder between two spheres, so its caps stay round when
                // it is stretched.
                const float diameter = std::max(size.x, size.z);
                const float body = std::max(size.y - diameter, 0.0f);
                push(batches_[kCylinder], glm::scale(placed, Vec3(size.x, body, size.z)), shape,
                     seed);
                for (float end : {-0.5f, 0.5f})
                    push(batches_[kSphere],
                         glm::scale(glm::translate(placed, Vec3(0.0f, end * body, 0.0f)),
                                    Vec3(size.x, diameter, size.z)),
                         shape, seed);
                break;
            }
            case ShapeKind::Plane:
                push(batches_[kPlane], glm::scale(placed, Vec3(size.x, 1.0f, size.z)), shape, seed);
                break;
            case ShapeKind::Quad:
                push(batches_[kQuad], glm::scale(placed, Vec3(size.x, size.y, 1.0f)), shape, seed);
                break;
        }
    });
}

void SceneRenderer::setLights(const Engine& engine, const Vec3& eye) {
    struct Candidate {
        const LightSource* light;
        Vec3 position;
        float score;
    };
    std::vector<Candidate> candidates;
    engine.forEach<LightSource>([&](LightSource& light) {
        if (!light.object().activeInHierarchy() || light.intensity <= 0 || light.range <= 0)
            return;
        const Vec3 p = light.object().position();
        // Nearest first, with far-reaching and bright lights counting as nearer.
        candidates.push_back({&light, p, glm::distance(p, eye) - light.range * (0.5f + 0.5f * light.intensity)});
    });
    const std::size_t count = std::min<std::size_t>(candidates.size(), kMaxLights);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<long>(count),
                      candidates.end(),
                      [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    float pos[kMaxLights * 4] = {}, color[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {};
    for (std::size_t i = 0; i < count; ++i) {
        const LightSource& light = *candidates[i].light;
        const Vec3 p = candidates[i].position;
        const Vec3 forward = light.object().forward();
        const float half = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
        const bool spot = light.kind == LightKind::Spot;
        const float values[12] = {p.x, p.y, p.z, 1.0f / (light.range * light.range),
                                  light.color.r * light.intensity, light.color.g * light.intensity,
                                  light.color.b * light.intensity, spot ? std::cos(half) : -2.0f,
                                  forward.x, forward.y, forward.z, std::cos(half * 0.6f)};
        std::copy_n(values, 4, pos + 4 * i);
        std::copy_n(values + 4, 4, color + 4 * i);
        std::copy_n(values + 8, 4, dir + 4 * i);
    }
    glUniform1i(shapes_.uniform("uLightCount"), static_cast<GLint>(count));
    glUniform4fv(shapes_.uniform("uLightPos"), kMaxLights, pos);
    glUniform4fv(shapes_.uniform("uLightColor"), kMaxLights, color);
    glUniform4fv(shapes_.uniform("uLightDir"), kMaxLights, dir);
}

void SceneRenderer::render(const Engine& engine, const CameraView& view, int windowWidth,
                           int windowHeight, double time, float scale) {
    drawCalls_ = 0;
    scale = std::clamp(scale, 0.25f, 1.0f);
    const bool offscreen = scale < 0.999f;
    const int width = offscreen ? std::max(1, static_cast<int>(windowWidth * scale)) : windowWidth;
    const int height = offscreen ? std::max(1, static_cast<int>(windowHeight * scale)) : windowHeight;
    if (offscreen) {
        resizeTarget(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 projection = glm::perspective(glm::radians(view.fieldOfView), aspect,
                                                  view.nearClip, view.farClip);
    const glm::mat4 viewProj = projection * viewMatrix(view);
    const float fogDensity = glm::mix(kFogDensityDry, kFogDensityRain, rainDensity_);
    // Beyond this the fog hides 99% of a shape.
    const float cullDistance = std::min(view.farClip, 4.6f / fogDensity);
    gatherShapes(engine, view.position, cullDistance);

    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_.use();
    glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(sky_.uniform("uCamPos"), 1, glm::value_ptr(view.position));
    glUniform3fv(sky_.uniform("uFogColor"), 1, glm::value_ptr(kFogColor));
    glUniform1f(sky_.uniform("uRain"), rainDensity_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    shapes_.use();
    glUniformMatrix4fv(shapes_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(shapes_.uniform("uCamPos"), 1, glm::value_ptr(view.position));
    glUniform3fv(shapes_.uniform("uFogColor"), 1, glm::value_ptr(kFogColor));
    glUniform1f(shapes_.uniform("uFogDensity"), fogDensity);
    glUniform1f(shapes_.uniform("uWetness"), rainDensity_);
    setLights(engine, view.position);
    // The view flips handedness, so outward faces arrive clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    GlMesh* closed[] = {box_.get(), cylinder_.get(), sphere_.get()};
    for (int i = 0; i < 3; ++i) {
        if (batches_[i].empty()) continue;
        closed[i]->drawInstanced(batches_[i]);
        ++drawCalls_;
    }
    glDisable(GL_CULL_FACE);
    if (!batches_[kPlane].empty()) {
        plane_->drawInstanced(batches_[kPlane]);
        ++drawCalls_;
    }
    if (!batches_[kQuad].empty()) {
        quad_->drawInstanced(batches_[kQuad]);
        ++drawCalls_;
    }

    if (rainDensity_ > 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthMask(GL_FALSE);
        rain_.use();
        glUniformMatrix4fv(rain_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(rain_.uniform("uCamPos"), 1, glm::value_ptr(view.position));
        glUniform1f(rain_.uniform("uTime"), static_cast<float>(std::fmod(time, 1000.0)));
        glUniform1f(rain_.uniform("uDensity"), 0.6f + 0.4f * rainDensity_);
        glBindVertexArray(emptyVao_);
        glDrawArraysInstanced(GL_LINES, 0, 2, static_cast<GLsizei>(2500 * rainDensity_));
        ++drawCalls_;
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    if (offscreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, windowWidth, windowHeight);
    }
}

}  // namespace owl::desktop
