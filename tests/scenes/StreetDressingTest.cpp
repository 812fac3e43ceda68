// Where the street dressing lands: paint on the asphalt, kerbs on the pavements' edges, the
// checkpoint gates and the finish bay round their zones, and none of it solid.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/BoxCollider.h"
#include "render/MeshShape.h"
#include "scenes/CityPlan.h"
#include "scenes/StreetDressing.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

struct Placed {
    Vec3 centre, size;  // world centre; size turned into world axes (x and z swapped on a turn)
    const MeshShape* shape;
};

std::vector<Placed> shapesUnder(const SceneObject& root) {
    std::vector<Placed> out;
    auto visit = [&](auto& self, const SceneObject& object) -> void {
        for (const auto& c : object.components())
            if (auto* shape = dynamic_cast<const MeshShape*>(c.get())) {
                const Vec3 along = object.rotation() * Vec3(shape->size.x, 0, shape->size.z);
                out.push_back({object.position() + object.rotation() * shape->offset,
                               Vec3(std::abs(along.x), shape->size.y, std::abs(along.z)), shape});
            }
        for (const auto& child : object.children()) self(self, *child);
    };
    visit(visit, root);
    return out;
}

bool anyCollider(const SceneObject& root) {
    return root.getComponentInChildren<BoxCollider>() != nullptr;
}

TEST(StreetDressing, LaneMarkingsDashEveryStreetsCentreLineAndStayOutOfJunctionsAndBlocks) {
    auto engine = test::TestEngine({{0, [](Engine&) {}}});
    engine->startScene(0);
    CityGrid grid;
    grid.blocksX = 3;
    grid.blocksZ = 2;
    SceneObject& city = engine->createObject("city");
    paintLaneMarkings(city, grid);
    const float pitch = grid.pitch(), half = grid.streetWidth * 0.5f;
    const float spanX = pitch * 3, spanZ = pitch * 2;
    // Dashes per street stretch between two junctions, keyed by the stretch.
    std::map<std::pair<int, int>, int> perStretch;
    const auto dashes = shapesUnder(city);
    ASSERT_FALSE(dashes.empty());
    EXPECT_FALSE(anyCollider(city));
    for (const Placed& d : dashes) {
        EXPECT_EQ(d.shape->kind, ShapeKind::Plane);
        EXPECT_GT(d.centre.y, 0.0f);
        EXPECT_LT(d.centre.y, 0.03f);  // under the crossings' stripes
        const bool alongZ = d.size.z > d.size.x;
        const float across = alongZ ? d.centre.x : d.centre.z;
        const float along = alongZ ? d.centre.z : d.centre.x;
        const float length = alongZ ? d.size.z : d.size.x;
        // On a centre line: a street of the grid or the boulevard round it.
        const float nearestLine = std::round(across / pitch) * pitch;
        const float ring = across < 0 ? -grid.ring : (alongZ ? spanX : spanZ) + grid.ring;
        const bool onStreet = std::abs(across - nearestLine) < 1e-3f && nearestLine >= 0 &&
                              nearestLine <= (alongZ ? spanX : spanZ);
        const bool onRing = std::abs(across - ring) < 1e-3f;
        ASSERT_TRUE(onStreet || onRing) << across;
        if (onRing) continue;
        // Whole inside one stretch, clear of the junctions at both its ends.
        const int stretch = static_cast<int>(std::floor(along / pitch));
        const float from = pitch * static_cast<float>(stretch) + half;
        EXPECT_GE(along - 0.5f * length, from - 1e-3f);
        EXPECT_LE(along + 0.5f * length, from + grid.blockSize + 1e-3f);
        ++perStretch[{alongZ ? static_cast<int>(nearestLine) : -1 - static_cast<int>(nearestLine),
                      stretch}];
    }
    // 4 streets along z of 2 stretches each, 3 along x of 3 each, every one painted alike.
    ASSERT_EQ(perStretch.size(), 4u * 2u + 3u * 3u);
    for (const auto& [stretch, count] : perStretch) EXPECT_EQ(count, perStretch.begin()->second);
    EXPECT_GE(perStretch.begin()->second, 5);
}

TEST(StreetDressing, KerbsRunRoundThePavingsEdgeJustAboveIt) {
    auto engine = test::TestEngine({{0, [](Engine&) {}}});
    engine->startScene(0);
    SceneObject& pavement = engine->createObject("pavement");
    pavement.setLocalPosition({100, 0, 50});
    const Vec3 paving(66, 0.15f, 40);
    addKerbs(pavement, paving);
    const auto kerbs = shapesUnder(pavement);
    ASSERT_EQ(kerbs.size(), 4u);
    EXPECT_FALSE(anyCollider(pavement));
    for (const Placed& k : kerbs) {
        // Standing on the street, a little higher than the paving.
        EXPECT_NEAR(k.centre.y - 0.5f * k.size.y, 0.0f, 1e-4f);
        EXPECT_GT(k.size.y, paving.y);
        EXPECT_LT(k.size.y, paving.y + 0.1f);
        // Inside the paving's footprint, flush with one of its edges.
        const Vec3 lo = k.centre - 0.5f * k.size - Vec3(100, 0, 50);
        const Vec3 hi = k.centre + 0.5f * k.size - Vec3(100, 0, 50);
        EXPECT_GE(lo.x, -paving.x * 0.5f - 1e-3f);
        EXPECT_LE(hi.x, paving.x * 0.5f + 1e-3f);
        EXPECT_GE(lo.z, -paving.z * 0.5f - 1e-3f);
        EXPECT_LE(hi.z, paving.z * 0.5f + 1e-3f);
        const bool onEdge =
            std::abs(lo.x + paving.x * 0.5f) < 1e-3f || std::abs(hi.x - paving.x * 0.5f) < 1e-3f ||
            std::abs(lo.z + paving.z * 0.5f) < 1e-3f || std::abs(hi.z - paving.z * 0.5f) < 1e-3f;
        EXPECT_TRUE(onEdge);
    }
}

TEST(StreetDressing, CheckpointGatesAndTheFinishBayGlowRoundTheirZonesWithoutColliding) {
    auto engine = test::TestEngine({{0, [](Engine&) {}}});
    engine->startScene(0);
    SceneObject& checkpoint = engine->createObject("checkpoint");
    checkpoint.setLocalPosition({83.5f, 0, 200});
    checkpoint.setLocalRotation(eulerDegrees(0, 90, 0));
    markCheckpoint(checkpoint, 7.0f);
    EXPECT_FALSE(anyCollider(checkpoint));
    int posts = 0;
    for (const Placed& p : shapesUnder(checkpoint)) {
        EXPECT_GT(p.shape->emissive.b, 0.5f);
        // The gate stands across the lane: turned with the checkpoint, so its posts lie on z.
        EXPECT_NEAR(p.centre.x, 83.5f, 1e-3f);
        EXPECT_LE(std::abs(p.centre.z - 200) + 0.5f * p.size.z, 3.5f + 0.2f);
        if (p.shape->kind == ShapeKind::Cylinder) {
            ++posts;
            EXPECT_NEAR(std::abs(p.centre.z - 200), 3.5f, 1e-3f);
        }
    }
    EXPECT_EQ(posts, 2);

    SceneObject& finish = engine->createObject("finish");
    finish.setLocalPosition({10, 0, 20});
    const Vec3 zone(4, 3, 14);
    markFinishBay(finish, zone);
    EXPECT_FALSE(anyCollider(finish));
    const auto lines = shapesUnder(finish);
    ASSERT_EQ(lines.size(), 4u);
    for (const Placed& l : lines) {
        EXPECT_EQ(l.shape->kind, ShapeKind::Plane);
        EXPECT_GT(l.shape->emissive.r, 0.5f);
        EXPECT_LE(std::abs(l.centre.x - 10) + 0.5f * l.size.x, zone.x * 0.5f + 1e-3f);
        EXPECT_LE(std::abs(l.centre.z - 20) + 0.5f * l.size.z, zone.z * 0.5f + 1e-3f);
    }
}

}  // namespace
}  // namespace owl
