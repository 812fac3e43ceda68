// Cars of the night city: a body shaped by its kind (a saloon with a bonnet and a boot, a
// hatchback with its cabin to the back, a tall van), glass all round, bumpers, head and tail
// lamps and four wheels that roll as the car moves. The kind follows from the car's size.
#include <string>

#include "core/SceneObject.h"
#include "driving/TrafficWheel.h"
#include "render/BlobShadow.h"
#include "render/LightSource.h"
#include "render/LookPart.h"
#include "render/MeshShape.h"
#include "render/SprayingWheel.h"
#include "scenes/CityLook.h"

namespace owl {

namespace {

const Color kGlass{0.05f, 0.07f, 0.1f, 1};
const Color kTrim{0.1f, 0.1f, 0.11f, 1};
// How far the soft edge of a car's shadow reaches past its body, in all (metres).
constexpr float kShadowMargin = 1.0f;

// On the car's own object: a level or the city spawns many cars, each copied object costs.
MeshShape& carPart(SceneObject& car, ShapeKind kind, const Vec3& size, const Vec3& centre,
                   Color color) {
    auto& s = car.addComponent<MeshShape>(kind, size, color);
    s.offset = centre;
    return s;
}

void carWheel(SceneObject& car, int index, const Vec3& axle, float radius) {
    SceneObject& pivot = car.addChild("wheel" + std::to_string(index));
    pivot.setLocalPosition(axle);
    pivot.addComponent<TrafficWheel>(radius);
    pivot.addComponent<SprayingWheel>(radius);
    SceneObject& tyre = pivot.addChild("tyre");
    tyre.setLocalRotation(eulerDegrees(0.0f, 0.0f, 90.0f));  // the cylinder's axis along x
    tyre.addComponent<MeshShape>(ShapeKind::Cylinder, Vec3(2 * radius, 0.22f, 2 * radius),
                                 Color{0.04f, 0.04f, 0.04f, 1});
    tyre.addComponent<MeshShape>(ShapeKind::Cylinder, Vec3(1.2f * radius, 0.24f, 1.2f * radius),
                                 Color{0.6f, 0.6f, 0.62f, 1});
    pivot.addComponent<MeshShape>(ShapeKind::Box, Vec3(0.24f, 0.08f, 1.1f * radius), kTrim);
}

}  // namespace

void dressCar(SceneObject& car, const Vec3& size, Color paint) {
    const bool van = size.y > 1.85f, hatchback = !van && size.z < 4.3f;
    const float half = size.z * 0.5f, w = size.x * 0.5f;
    const float radius = 0.33f, sill = 0.28f;
    const float shoulder = van ? size.y * 0.5f : size.y * 0.58f;  // top of the painted body
    // The lower body, its corners cut by a slimmer front and back.
    look(car, ShapeKind::Box, Vec3(size.x, shoulder - sill, size.z - 0.3f), paint,
         Vec3(0, sill, 0));
    carPart(car, ShapeKind::Box, Vec3(size.x - 0.24f, shoulder - sill - 0.08f, size.z),
            Vec3(0, (sill + shoulder) * 0.5f - 0.04f, 0), paint);
    // The cabin: glass under a painted roof.
    float cabinLength = size.z * 0.48f, cabinAt = -size.z * 0.06f;
    if (hatchback) cabinLength = size.z * 0.58f, cabinAt = -size.z * 0.14f;
    if (van) cabinLength = size.z * 0.8f, cabinAt = -size.z * 0.08f;
    const float roof = size.y, glassTop = roof - 0.07f;
    carPart(car, ShapeKind::Box, Vec3(size.x - 0.16f, glassTop - shoulder, cabinLength),
            Vec3(0, (shoulder + glassTop) * 0.5f, cabinAt), kGlass)
        .emissive = Color{0.03f, 0.035f, 0.05f, 1};
    carPart(car, ShapeKind::Box, Vec3(size.x - 0.2f, 0.07f, cabinLength - 0.25f),
            Vec3(0, roof - 0.035f, cabinAt), paint);
    carPart(car, ShapeKind::Box, Vec3(size.x - 0.14f, glassTop - shoulder, 0.12f),
            Vec3(0, (shoulder + glassTop) * 0.5f, cabinAt), paint);
    for (float end : {-1.0f, 1.0f})
        carPart(car, ShapeKind::Box, Vec3(size.x - 0.1f, 0.16f, 0.12f),
                Vec3(0, sill + 0.1f, end * (half + 0.02f)), kTrim);
    for (float side : {-1.0f, 1.0f}) {
        carPart(car, ShapeKind::Box, Vec3(0.34f, 0.13f, 0.05f),
                Vec3(side * (w - 0.3f), shoulder - 0.14f, half + 0.01f), Color{1, 1, 0.9f, 1})
            .emissive = Color{1.6f, 1.5f, 1.2f, 1};
        carPart(car, ShapeKind::Box, Vec3(0.3f, 0.14f, 0.05f),
                Vec3(side * (w - 0.25f), shoulder - 0.12f, -half - 0.01f), Color{1, 0.1f, 0.1f, 1})
            .emissive = Color{1.2f, 0.05f, 0.05f, 1};
    }
    const float wheelX = w - 0.1f, wheelZ = half - 0.75f;
    int wheel = 0;
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f})
            carWheel(car, wheel++, Vec3(side * wheelX, radius, end * wheelZ), radius);
    // The lamps light the road: one beam between the headlights, tipped down onto the road
    // ahead, and a short red glow on the road behind.
    SceneObject& beams = car.addChild("headlights");
    beams.setLocalPosition(Vec3(0, shoulder - 0.14f, half + 0.1f));
    beams.setLocalRotation(eulerDegrees(8.0f, 0.0f, 0.0f));
    beams.addComponent<LightSource>(LightKind::Spot, Color{1, 0.93f, 0.8f, 1}, 24.0f, 1.6f)
        .spotAngle = 60.0f;
    SceneObject& glow = car.addChild("tailLights");
    glow.setLocalPosition(Vec3(0, shoulder - 0.12f, -half - 0.4f));
    glow.addComponent<LightSource>(LightKind::Point, Color{1, 0.12f, 0.08f, 1}, 4.5f, 0.7f);
    car.addComponent<BlobShadow>(size.x + kShadowMargin, size.z + kShadowMargin, 0.85f);
    markLookPart(car, LookPart::Cars);
    markLookPart(beams, LookPart::CarLights);
    markLookPart(glow, LookPart::CarLights);
}

}  // namespace owl
