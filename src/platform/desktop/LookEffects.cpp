#include "desktop/LookEffects.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "desktop/EffectShaders.h"
#include "desktop/ShapeGeometry.h"
#include "render/CameraDirector.h"
#include "render/HitSparks.h"
#include "render/SprayingWheel.h"

namespace owl::desktop {

namespace {

// A frame longer than this (a stall, a scene load) moves the sparks on by this much only.
constexpr float kLongestStep = 0.1f;

std::unique_ptr<GlMesh> unitSquare() {
    const Geometry g = ShapeGeometry::plane();
    return std::make_unique<GlMesh>(g.vertices, g.indices);
}

}  // namespace

LookEffects::LookEffects(LookParts off)
    : reflectionsOn_(!(off & lookBit(LookPart::Reflections))),
      splashesOn_(!(off & lookBit(LookPart::Splashes))),
      sprayOn_(!(off & lookBit(LookPart::Spray))),
      sparksOn_(!(off & lookBit(LookPart::Sparks))),
      streak_(EffectShaders::vertex(), EffectShaders::fragment(EffectLook::Streak)),
      ring_(EffectShaders::vertex(), EffectShaders::fragment(EffectLook::Ring)),
      spark_(EffectShaders::vertex(), EffectShaders::fragment(EffectLook::Spark)),
      glow_(EffectShaders::vertex(), EffectShaders::fragment(EffectLook::Glow)),
      square_(unitSquare()) {}

void LookEffects::prepare(const Engine& engine, const CameraView& view, float wetness) {
    const Vec3 forward = view.rotation * Vec3(0.0f, 0.0f, 1.0f);
    const double now = engine.time().gameTime();
    if (reflectionsOn_) reflections_.gather(engine, view.position, forward, wetness);
    if (splashesOn_) splashes_.gather(view.position, forward, now, wetness);
    // Strikes are taken even with the sparks off, so none wait to burst when they come back.
    engine.forEach<HitSparks>([&](HitSparks& hits) {
        for (const SparkStrike& strike : hits.takeStrikes())
            if (sparksOn_) sparks_.burst(strike.at, strike.away);
    });
    const float step =
        lastGameTime_ < 0 ? 0.0f
                          : std::clamp(static_cast<float>(now - lastGameTime_), 0.0f, kLongestStep);
    lastGameTime_ = now;
    sparks_.step(step);
    sparks_.gather(view.position);
    spray_.step(step);
    if (sprayOn_ && wetness > 0.0f) followWheels(engine, view.position, wetness, step);
    spray_.gather(view.position);
}

void LookEffects::followWheels(const Engine& engine, const Vec3& eye, float wetness,
                               float seconds) {
    // Faster than any bus drives: the wheel was put somewhere else (a respawn, a new level).
    constexpr float kJump = 40.0f;
    // Farther off, a puff is a speck the rain hides: the wheels near the eye have them all.
    constexpr float kReach = 45.0f;
    engine.forEach<SprayingWheel>([&](SprayingWheel& wheel) {
        const SceneObject& axle = wheel.object();
        const Vec3 contact = axle.position() - Vec3(0.0f, wheel.radius, 0.0f);
        const Vec3 off = contact - eye;
        if (!axle.activeInHierarchy() || off.x * off.x + off.z * off.z > kReach * kReach) {
            wheel.followed = false;
            return;
        }
        if (wheel.followed && seconds > 0.0f) {
            const Vec3 velocity = (contact - wheel.lastContact) / seconds;
            // Out of the side the wheel sits on, as its vehicle is turned.
            const SceneObject* vehicle = axle.parent();
            const float side = axle.localPosition().x < 0.0f ? -1.0f : 1.0f;
            Vec3 outward = vehicle ? vehicle->rotation() * Vec3(side, 0.0f, 0.0f) : Vec3(0.0f);
            outward.y = 0.0f;
            const float across = glm::length(outward);
            outward = across > 1e-4f ? outward / across : Vec3(0.0f);
            if (glm::length(velocity) < kJump)
                spray_.roll(contact, velocity, outward, wetness, seconds, wheel.owed);
        }
        if (seconds > 0.0f || !wheel.followed) wheel.lastContact = contact;
        wheel.followed = true;
    });
}

void LookEffects::addFlashLights(LightPicker& lights) const {
    if (!sparksOn_) return;
    for (const PickedLight& flash : sparks_.flashLights()) lights.addPassing(flash);
}

void LookEffects::drawList(GlProgram& program, const std::vector<ShapeInstance>& instances,
                           const glm::mat4& viewProj, const Vec3& eye, float fogDensity,
                           int& drawCalls) {
    if (instances.empty()) return;
    program.use();
    glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(program.uniform("uCamPos"), 1, glm::value_ptr(eye));
    glUniform1f(program.uniform("uFogDensity"), fogDensity);
    square_->drawInstanced(instances);
    ++drawCalls;
}

void LookEffects::draw(const glm::mat4& viewProj, const Vec3& eye, float fogDensity,
                       int& drawCalls) {
    const bool ground = (reflectionsOn_ && !reflections_.instances().empty()) ||
                        (splashesOn_ && !splashes_.instances().empty());
    if (!ground && sparks_.empty() && spray_.instances().empty()) return;
    // Light added to what is drawn, hidden by what stands in front, leaving the depth alone;
    // the ground's touches pulled towards the eye so the road under them never wins.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    if (reflectionsOn_)
        drawList(streak_, reflections_.instances(), viewProj, eye, fogDensity, drawCalls);
    if (splashesOn_) drawList(ring_, splashes_.instances(), viewProj, eye, fogDensity, drawCalls);
    drawList(glow_, sparks_.flashInstances(), viewProj, eye, fogDensity, drawCalls);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawList(glow_, spray_.instances(), viewProj, eye, fogDensity, drawCalls);
    drawList(spark_, sparks_.sparkInstances(), viewProj, eye, fogDensity, drawCalls);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace owl::desktop
