#pragma once
// A low-poly shape drawn for its object: the renderer instances every shape of one kind in one
// draw. Plain data, so scenes describe their look the same way headless and on the desktop.
#include <cstdint>

#include "core/Color.h"
#include "core/Component.h"
#include "core/Math.h"
#include "render/LookPart.h"

namespace owl {

enum class ShapeKind {
    Box,
    Cylinder,  // upright, along y
    Sphere,
    Capsule,  // upright; size.y is the full height including the caps
    Plane,    // horizontal, facing up; size.y is ignored
    Quad,     // upright in x and y, seen from both sides; size.z is ignored
};

class MeshShape final : public ComponentOf<MeshShape> {
  public:
    MeshShape() = default;
    MeshShape(ShapeKind kind, Vec3 size, Color color) : kind(kind), size(size), color(color) {}

    ShapeKind kind = ShapeKind::Box;
    // Full extents in metres around the object's position; the object's own scale multiplies it.
    Vec3 size{1.0f};
    // Where the shape's centre sits in the object's frame (a wheel below its axle, a roof).
    Vec3 offset{0.0f};
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    // Light the surface gives off by itself (signs, lit bus interior); black for none.
    Color emissive{0.0f, 0.0f, 0.0f, 1.0f};
    // A building facade: the renderer draws a pattern of lit and dark windows on its sides.
    bool litWindows = false;
    // A wet road or pavement: dark and glossy, mirroring the lamps and headlights.
    bool wetRoad = false;
    // A warning lamp: its glow is on for the first half of every period of this many seconds of
    // game time and off for the rest; 0 for a steady glow. `blinkPhase` seconds shift it, so
    // neighbouring lamps can take turns.
    float blinkSeconds = 0.0f;
    float blinkPhase = 0.0f;
    // Which element of the look it belongs to, so it can be left out for measuring.
    LookPart lookPart = LookPart::Base;

    // Where the renderer last found the shape: its centre and turn, the sphere about everything
    // it is drawn as, and what those were worked out from. Kept while none of those changed, so
    // a shape that has not moved (most of the city, every frame) is drawn or passed over
    // without its pose being worked out again. A copy of the shape starts without it: its
    // object is another.
    struct Placing {
        bool known = false;
        std::uint64_t poseVersion = 0;  // its object's world pose version
        Vec3 objectScale{0.0f}, size{0.0f}, offset{0.0f};
        Vec3 centre{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float reach = 0.0f;

        Placing() = default;
        Placing(const Placing&) noexcept {}
        Placing& operator=(const Placing&) noexcept {
            known = false;
            return *this;
        }
    };
    mutable Placing placing;
};

}  // namespace owl
