#include "scenes/StreetFurniture.h"

#include <string>

#include "core/SceneObject.h"
#include "render/LookPart.h"
#include "render/MeshShape.h"
#include "scenes/CityPlan.h"

namespace owl {

namespace {

// Into the pavement from the kerb: trees and bins just inside it, benches by the buildings, clear
// of the lamps (0.8 m in) and of the people walking 2 m in.
constexpr float kTreeIn = 1.0f;
constexpr float kBinIn = 0.5f;
constexpr float kBenchIn = 3.3f;
constexpr float kPoleIn = 0.6f;

MeshShape& part(SceneObject& object, ShapeKind kind, const Vec3& size, const Vec3& centre,
                Color color) {
    auto& shape = object.addComponent<MeshShape>(kind, size, color);
    shape.offset = centre;
    return shape;
}

void tree(SceneObject& block, const Vec3& at) {
    SceneObject& t = block.addChild("tree" + std::to_string(block.childCount()));
    t.setLocalPosition(at);
    part(t, ShapeKind::Cylinder, Vec3(0.22f, 2.6f, 0.22f), Vec3(0, 1.3f, 0),
         Color{0.22f, 0.15f, 0.1f, 1});
    part(t, ShapeKind::Sphere, Vec3(2.4f, 2.2f, 2.4f), Vec3(0, 3.4f, 0),
         Color{0.1f, 0.26f, 0.12f, 1});
}

// A bench facing +z (the street), with a bin at its side.
void benchAndBin(SceneObject& block, const Vec3& at, float yaw) {
    SceneObject& bench = block.addChild("bench");
    bench.setLocalPosition(at);
    bench.setLocalRotation(eulerDegrees(0, yaw, 0));
    const Color wood{0.4f, 0.26f, 0.14f, 1}, iron{0.12f, 0.12f, 0.13f, 1};
    part(bench, ShapeKind::Box, Vec3(1.8f, 0.06f, 0.45f), Vec3(0, 0.45f, 0), wood);
    part(bench, ShapeKind::Box, Vec3(1.8f, 0.4f, 0.06f), Vec3(0, 0.7f, -0.22f), wood);
    for (float side : {-1.0f, 1.0f})
        part(bench, ShapeKind::Box, Vec3(0.06f, 0.45f, 0.4f), Vec3(side * 0.8f, 0.225f, 0), iron);
    SceneObject& bin = bench.addChild("bin");
    bin.setLocalPosition(Vec3(1.6f, 0, kBenchIn - kBinIn));
    part(bin, ShapeKind::Cylinder, Vec3(0.5f, 0.9f, 0.5f), Vec3(0, 0.45f, 0),
         Color{0.14f, 0.3f, 0.2f, 1});
}

// A pole with a head whose lamps face along both streets: green along z, red along x.
void trafficLight(SceneObject& junction, const Vec3& at) {
    SceneObject& pole = junction.addChild("pole" + std::to_string(junction.childCount()));
    pole.setLocalPosition(at);
    part(pole, ShapeKind::Cylinder, Vec3(0.14f, 3.2f, 0.14f), Vec3(0, 1.6f, 0),
         Color{0.15f, 0.15f, 0.16f, 1});
    part(pole, ShapeKind::Box, Vec3(0.34f, 0.9f, 0.34f), Vec3(0, 3.4f, 0),
         Color{0.08f, 0.08f, 0.08f, 1});
    part(pole, ShapeKind::Box, Vec3(0.2f, 0.2f, 0.4f), Vec3(0, 3.15f, 0), Color{0.2f, 1, 0.4f, 1})
        .emissive = Color{0.3f, 1.6f, 0.6f, 1};
    part(pole, ShapeKind::Box, Vec3(0.4f, 0.2f, 0.2f), Vec3(0, 3.65f, 0), Color{1, 0.15f, 0.1f, 1})
        .emissive = Color{1.7f, 0.2f, 0.12f, 1};
}

}  // namespace

void placeStreetFurniture(SceneObject& city, const CityGrid& grid) {
    const float pitch = grid.pitch(), kerb = grid.streetWidth * 0.5f;
    SceneObject& furniture = city.addChild("furniture");
    for (int x = 0; x < grid.blocksX; ++x)
        for (int z = 0; z < grid.blocksZ; ++z) {
            SceneObject& block = furniture.addChild("block" + std::to_string(x * grid.blocksZ + z));
            const float x0 = pitch * static_cast<float>(x), z0 = pitch * static_cast<float>(z);
            // Trees on the east and south kerbs; the lamps stand on the west and north ones.
            for (float t : {0.3f, 0.7f}) {
                tree(block, Vec3(x0 + pitch - kerb - kTreeIn, 0.15f, z0 + pitch * t));
                tree(block, Vec3(x0 + pitch * t, 0.15f, z0 + kerb + kTreeIn));
            }
            // The bench on the north pavement, its back to the buildings, facing the street.
            benchAndBin(block, Vec3(x0 + pitch * 0.5f, 0.15f, z0 + pitch - kerb - kBenchIn), 0.0f);
        }
    SceneObject& lights = city.addChild("trafficLights");
    for (int i = 1; i < grid.blocksX; ++i)
        for (int k = 1; k < grid.blocksZ; ++k) {
            SceneObject& junction =
                lights.addChild("junction" + std::to_string(lights.childCount()));
            junction.setLocalPosition(
                Vec3(pitch * static_cast<float>(i), 0.15f, pitch * static_cast<float>(k)));
            const float c = kerb + kPoleIn;
            trafficLight(junction, Vec3(c, 0, c));
            trafficLight(junction, Vec3(-c, 0, -c));
        }
    markLookPart(furniture, LookPart::Furniture);
    markLookPart(lights, LookPart::Furniture);
}

}  // namespace owl
