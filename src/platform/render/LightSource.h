#pragma once
// A light in the night city: a street lamp's pool, a headlight, a shop sign's glow. The renderer
// lights with the brightest lights nearest the camera; spots shine along the object's forward.
#include "core/Color.h"
#include "core/Component.h"
#include "render/LookPart.h"

namespace owl {

enum class LightKind { Point, Spot };

class LightSource final : public ComponentOf<LightSource> {
  public:
    LightSource() = default;
    LightSource(LightKind kind, Color color, float range, float intensity = 1.0f)
        : kind(kind), color(color), range(range), intensity(intensity) {}

    LightKind kind = LightKind::Point;
    Color color{1.0f, 0.8f, 0.55f, 1.0f};  // sodium-lamp amber
    float range = 12.0f;                   // metres; the light fades to nothing there
    float intensity = 1.0f;
    float spotAngle = 50.0f;  // full cone angle in degrees, for spots
    // A point light that never moves, dims or changes colour while its scene is up (a street
    // lamp): the renderer bakes its light into the city's light map once instead of adding it
    // again in every pixel of every frame.
    bool fixed = false;
    // Which element of the look it belongs to, so it can be left out for measuring.
    LookPart lookPart = LookPart::Base;
};

}  // namespace owl
