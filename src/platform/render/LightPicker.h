#pragma once
// Chooses the lights a frame is lit by: a table of the lights that matter most near the camera,
// and for each shape the few of them that reach it. A fragment then loops over its shape's
// handful of lights instead of every light on screen. Pure logic, so it is tested headless.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "render/LookPart.h"

namespace owl {

class Engine;

struct PickedLight {
    Vec3 position{0.0f};
    float range = 0;
    Vec3 color{0.0f};  // colour times intensity
    float intensity = 0;
    bool spot = false;
    Vec3 forward{0.0f, 0.0f, 1.0f};
    float spotAngle = 50;  // full cone, degrees
};

class LightPicker {
  public:
    static constexpr int kTableSize = 32;      // lights a frame can use at all
    static constexpr int kLightsPerShape = 4;  // lights one shape is lit by
    // A light whose most on a shape is below this (intensity times falloff) adds under a step
    // of the display's colour to the dark city, so the shape is not lit by it at all.
    static constexpr float kFaintest = 0.06f;

    // The active lights of the scene ranked for a camera at `eye`, all but the fixed point
    // lights (the light map holds those); lights farther than `cullDistance` (plus their range)
    // are dropped.
    void pick(const Engine& engine, const Vec3& eye, float cullDistance);
    // Same, from a ready list (tests, tools).
    void pick(std::vector<PickedLight> lights, const Vec3& eye, float cullDistance);
    [[nodiscard]] const std::vector<PickedLight>& table() const noexcept { return table_; }
    // Parts of the look left out of the picture (OWL_LOOK_OFF), for measuring what they cost.
    void hideParts(LookParts parts) noexcept { hiddenParts_ = parts; }
    // A light that lasts a moment (a knock's flash) joins the picked table, in the place of its
    // last, least ranked entry when the table is full.
    void addPassing(const PickedLight& light);

    // The table indices of the lights reaching a sphere, strongest first; the rest of `out` is
    // -1. Returns how many were written.
    int lightsFor(const Vec3& centre, float radius, std::array<float, kLightsPerShape>& out) const;

  private:
    std::vector<PickedLight> table_;
    LookParts hiddenParts_ = 0;
};

}  // namespace owl
