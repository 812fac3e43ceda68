// Where the street furniture stands: every tree, bench, bin and traffic light on a pavement,
// wholly off the carriageway, standing on the paving rather than in it or floating, and none of it
// solid.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/BoxCollider.h"
#include "render/MeshShape.h"
#include "scenes/CityPlan.h"
#include "scenes/StreetFurniture.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// How far a point lies from the nearest street centre line of the grid, on each axis.
float offStreet(float v, float pitch) {
    return std::abs(v - std::round(v / pitch) * pitch);
}

TEST(StreetFurnitureTest, StandsOnThePavementsOffTheRoadAndNothingCollides) {
    auto engine = test::TestEngine({{0, [](Engine&) {}}});
    engine->startScene(0);
    CityGrid grid;
    grid.blocksX = 3;
    grid.blocksZ = 2;
    SceneObject& city = engine->createObject("city");
    placeStreetFurniture(city, grid);
    EXPECT_EQ(city.getComponentInChildren<BoxCollider>(), nullptr);
    const float pitch = grid.pitch(), kerb = grid.streetWidth * 0.5f;
    ASSERT_NE(city.childNamed("furniture"), nullptr);
    EXPECT_EQ(city.childNamed("furniture")->childCount(), 6u);
    ASSERT_NE(city.childNamed("trafficLights"), nullptr);
    EXPECT_EQ(city.childNamed("trafficLights")->childCount(), 2u);  // the junctions inside

    int standing = 0;
    auto visit = [&](auto& self, const SceneObject& object) -> void {
        const MeshShape* lowest = nullptr;
        float bottom = 1e9f;
        for (const auto& c : object.components())
            if (auto* shape = dynamic_cast<const MeshShape*>(c.get())) {
                const Vec3 centre = object.position() + object.rotation() * shape->offset;
                const Vec3 extent = object.rotation() * (shape->size * 0.5f);
                const float reachX = std::abs(extent.x), reachZ = std::abs(extent.z);
                // Wholly beyond the kerb on at least one axis: on a block's pavement, and
                // never over the road (a tree crown may lean over the gutter, not the lane).
                const float lean = shape->kind == ShapeKind::Sphere ? 1.3f : 0.0f;
                const bool onPavement = offStreet(centre.x, pitch) - reachX + lean >= kerb ||
                                        offStreet(centre.z, pitch) - reachZ + lean >= kerb;
                EXPECT_TRUE(onPavement) << object.name() << " at " << centre.x << ", " << centre.z;
                if (centre.y - shape->size.y * 0.5f < bottom) {
                    bottom = centre.y - shape->size.y * 0.5f;
                    lowest = shape;
                }
            }
        // Each piece's lowest part stands on the paving's top, 0.15 m up.
        if (lowest) {
            EXPECT_NEAR(bottom, 0.15f, 1e-3f) << object.name();
            ++standing;
        }
        for (const auto& child : object.children()) self(self, *child);
    };
    visit(visit, city);
    // 4 trees, a bench and a bin on each block, two poles at each junction inside.
    EXPECT_EQ(standing, 6 * 6 + 2 * 2);
}

}  // namespace
}  // namespace owl
