/*
 * Builds obstacles and shelters out of simple coloured shapes, and gives the city its two basic
 * helpers: one adds a collider box, the other a visible shape, both measured from the base
 * upwards. Every piece of an obstacle or shelter goes through the shape helper, either on the
 * object itself or on a named child. Sizes are mostly shares of the obstacle's own box, so one
 * recipe fits large and small ones. Nothing in the dressing functions adds a collider; callers do
 * that separately.
 */
#include "scenes/CityLook.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "physics/BoxCollider.h"
#include "render/LookPart.h"
#include "scenes/LevelCatalog.h"

namespace owl {

BoxCollider& standingBox(SceneObject& object, const Vec3& size, bool trigger) {
    auto& box = object.addComponent<BoxCollider>(size, trigger);
    // Raised by half the height because a box is placed by its middle: one 6 m tall gets its
    // centre at 3 m and so spans 0 to 6.
    box.centre = Vec3(0.0f, size.y * 0.5f, 0.0f);
    return box;
}

MeshShape& look(SceneObject& object, ShapeKind kind, const Vec3& size, Color color,
                const Vec3& base) {
    auto& shape = object.addComponent<MeshShape>(kind, size, color);
    // A plane has no thickness, so it lies exactly at the base; any other shape is lifted by half
    // its height to stand on it.
    shape.offset = base + Vec3(0.0f, kind == ShapeKind::Plane ? 0.0f : size.y * 0.5f, 0.0f);
    return shape;
}

namespace {

MeshShape& part(SceneObject& parent, const std::string& name, ShapeKind kind, const Vec3& size,
                Color color, const Vec3& base) {
    return look(parent.addChild(name), kind, size, color, base);
}

}  // namespace

// Chosen by the kind's text; a kind that matches none of the names tested ends up as a barrier.
void dressObstacle(SceneObject& obstacle, const BoxPlacement& box) {
    const Vec3& s = box.size;
    const Color orange{0.95f, 0.42f, 0.08f, 1}, white{0.9f, 0.9f, 0.88f, 1};
    const Color glow{0.35f, 0.12f, 0.0f, 1};
    if (box.kind == "cone") {
        look(obstacle, ShapeKind::Cylinder, Vec3(s.x, s.y * 0.7f, s.z), orange).emissive = glow;
        // Starts where the orange part stops, at 0.7 of the height, and fills the remaining 0.3,
        // so the cone is exactly as tall as its box.
        part(obstacle, "stripe", ShapeKind::Cylinder, Vec3(s.x * 0.6f, s.y * 0.3f, s.z * 0.6f),
             white, Vec3(0, s.y * 0.7f, 0))
            .emissive = Color{0.4f, 0.4f, 0.4f, 1};
    } else if (box.kind == "bollard") {
        look(obstacle, ShapeKind::Cylinder, s, Color{0.25f, 0.25f, 0.28f, 1});
        // Slightly wider than the post, or it would be hidden inside it.
        part(obstacle, "band", ShapeKind::Cylinder, Vec3(s.x * 1.05f, 0.12f, s.z * 1.05f), white,
             Vec3(0, s.y * 0.8f, 0))
            .emissive = Color{0.6f, 0.6f, 0.55f, 1};
    } else if (box.kind == "parkedCar") {
        dressCar(obstacle, s, Color{0.35f, 0.36f, 0.4f, 1});
    } else if (box.kind == "roadworks") {
        // A pit fenced by striped boards on legs, with warning lamps on the front corners that
        // blink in turn.
        look(obstacle, ShapeKind::Box, Vec3(s.x * 0.9f, 0.3f, s.z * 0.9f),
             Color{0.3f, 0.22f, 0.15f, 1});
        // The board never rises above 0.85 of the height: at 1 m tall it is 0.4 high from 0.45 up
        // to 0.85; at 1.5 m the 0.45 cap applies and it ends at 1.125.
        const float boardHeight = std::min(0.45f, s.y * 0.4f), boardBase = s.y * 0.45f;
        for (float end : {-1.0f, 1.0f}) {
            SceneObject& fence = obstacle.addChild(end < 0 ? "boardBack" : "boardFront");
            look(fence, ShapeKind::Box, Vec3(s.x, boardHeight, 0.08f), orange,
                 Vec3(0, boardBase, end * s.z * 0.5f))
                .emissive = glow;
            // One centimetre deeper than the orange board, so the stripe shows on both faces
            // instead of sharing their surface; 0.35 of the board is left above it and below it.
            look(fence, ShapeKind::Box, Vec3(s.x * 0.98f, boardHeight * 0.3f, 0.09f), white,
                 Vec3(0, boardBase + boardHeight * 0.35f, end * s.z * 0.5f))
                .emissive = Color{0.35f, 0.35f, 0.33f, 1};
            for (float side : {-1.0f, 1.0f})
                look(fence, ShapeKind::Box, Vec3(0.08f, boardBase + boardHeight, 0.08f),
                     Color{0.75f, 0.75f, 0.72f, 1}, Vec3(side * s.x * 0.45f, 0, end * s.z * 0.5f));
            for (float side : {-1.0f, 1.0f}) {
                SceneObject& lamp =
                    obstacle.addChild(std::string(end < 0 ? "lampBack" : "lampFront") +
                                      (side < 0 ? "Left" : "Right"));
                auto& bulb =
                    look(lamp, ShapeKind::Sphere, Vec3(0.2f), Color{1, 0.6f, 0.1f, 1},
                         Vec3(side * s.x * 0.45f, boardBase + boardHeight, end * s.z * 0.5f));
                bulb.emissive = Color{2.4f, 1.3f, 0.2f, 1};
                bulb.blinkSeconds = 1.0f;
                bulb.blinkPhase = side < 0 ? 0.0f : 0.5f;
            }
        }
    } else {
        // A barrier: a striped board on two legs.
        part(obstacle, "board", ShapeKind::Box, Vec3(s.x, s.y * 0.35f, s.z), white,
             Vec3(0, s.y * 0.6f, 0))
            .emissive = Color{0.5f, 0.2f, 0.15f, 1};
        // The legs stop at 0.6 of the height, just where the board's base begins.
        for (float side : {-1.0f, 1.0f})
            part(obstacle, side < 0 ? "legLeft" : "legRight", ShapeKind::Box,
                 Vec3(0.12f, s.y * 0.6f, s.z), orange, Vec3(side * s.x * 0.4f, 0, 0));
    }
}

// The back panel stands at z = 0 and the roof, bench and sign reach towards +z, so a shelter's
// heading points out of its open side.
void dressShelter(SceneObject& shelter) {
    look(shelter, ShapeKind::Box, Vec3(4.0f, 2.5f, 0.1f), Color{0.5f, 0.6f, 0.65f, 1}).emissive =
        Color{0.06f, 0.1f, 0.14f, 1};
    part(shelter, "roof", ShapeKind::Box, Vec3(4.4f, 0.12f, 1.6f), Color{0.3f, 0.32f, 0.35f, 1},
         Vec3(0, 2.5f, 0.7f));
    part(shelter, "bench", ShapeKind::Box, Vec3(3.0f, 0.45f, 0.45f), Color{0.35f, 0.25f, 0.15f, 1},
         Vec3(0, 0, 0.35f));
    // Thicker than the 0.1 panel it sits in, so it stands out by a centimetre on both faces.
    part(shelter, "poster", ShapeKind::Box, Vec3(1.2f, 1.7f, 0.12f), Color{0.9f, 0.9f, 0.95f, 1},
         Vec3(1.6f, 0.5f, 0.0f))
        .emissive = Color{1.2f, 1.2f, 1.4f, 1};
    part(shelter, "sign", ShapeKind::Cylinder, Vec3(0.1f, 3.0f, 0.1f), Color{0.3f, 0.3f, 0.3f, 1},
         Vec3(-2.6f, 0, 1.2f));
    part(shelter, "signPlate", ShapeKind::Box, Vec3(0.6f, 0.6f, 0.05f), Color{0.1f, 0.5f, 0.2f, 1},
         Vec3(-2.6f, 2.7f, 1.2f))
        .emissive = Color{0.2f, 0.9f, 0.4f, 1};
    markLookPart(shelter, LookPart::Furniture);
}

}  // namespace owl
