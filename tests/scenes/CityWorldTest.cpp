// The shipped city's street grid hides only what its buildings really cover: from cameras all
// along its streets, every sight line to a building the grid leaves out meets another building.
// Its asphalt and its blocks' pavements tile the ground with no gap and no overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "render/MeshShape.h"
#include "render/StreetGrid.h"
#include "scenes/CityPlan.h"
#include "scenes/DrivingWorld.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

struct Box {
    Vec3 low, high;
};

// Whether the segment from `from` to `to` passes through the box (slab test, ends excluded).
bool crosses(const Vec3& from, const Vec3& to, const Box& box) {
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = to[axis] - from[axis];
        if (std::abs(d) < 1e-6f) {
            if (from[axis] <= box.low[axis] || from[axis] >= box.high[axis]) return false;
            continue;
        }
        float t0 = (box.low[axis] - from[axis]) / d, t1 = (box.high[axis] - from[axis]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter >= leave) return false;
    }
    return leave > 0.0f && enter < 1.0f;
}

TEST(CityWorld, TheStreetGridHidesOnlyBuildingsThatOtherBuildingsCover) {
    const CityPlan::Loaded loaded = CityPlan::load(CityPlan::defaultPath());
    ASSERT_TRUE(loaded.error.empty()) << loaded.error;
    const CityPlan& plan = loaded.city;
    const BlockVisibility* grid = nullptr;
    test::TestEngine engine(
        {{0, [&](Engine& e) { grid = &buildCity(e, plan).getComponent<StreetGrid>()->blocks; }}});
    engine->startScene(0);
    ASSERT_NE(grid, nullptr);

    std::vector<Box> buildings;
    for (const CityBuilding& b : plan.buildings)
        buildings.push_back({b.position - Vec3(0.5f * b.size.x, 0, 0.5f * b.size.z),
                             b.position + Vec3(0.5f * b.size.x, b.size.y, 0.5f * b.size.z)});
    const float pitch = plan.grid.pitch();
    // Cameras at a chase camera's height in the middle of every street and on the ring road,
    // mid-block and close to each junction.
    std::vector<Vec3> eyes;
    for (int line = -1; line <= plan.grid.blocksX + 1; ++line)
        for (int k = -1; k <= plan.grid.blocksZ; ++k)
            for (float along : {20.0f, 40.0f}) {
                const float across = line < 0 ? -plan.grid.ring
                                     : line > plan.grid.blocksX
                                         ? pitch * plan.grid.blocksX + plan.grid.ring
                                         : pitch * static_cast<float>(line);
                const float at = pitch * static_cast<float>(k) + along;
                eyes.push_back({across, 4.0f, at});
                eyes.push_back({at, 4.0f, across});
            }
    int hidden = 0, seen = 0, sampled = 0;
    for (const Vec3& eye : eyes)
        for (std::size_t i = 0; i < buildings.size(); ++i) {
            const Box& b = buildings[i];
            if (!grid->hides(eye, b.low, b.high)) continue;
            ++hidden;
            // The roof's corners and middle, a little in from the edges.
            for (float fx : {0.05f, 0.5f, 0.95f})
                for (float fz : {0.05f, 0.5f, 0.95f}) {
                    const Vec3 point(glm::mix(b.low.x, b.high.x, fx), b.high.y - 0.1f,
                                     glm::mix(b.low.z, b.high.z, fz));
                    ++sampled;
                    bool covered = false;
                    for (std::size_t j = 0; j < buildings.size() && !covered; ++j)
                        covered = j != i && crosses(eye, point, buildings[j]);
                    if (!covered) ++seen;
                }
        }
    EXPECT_GT(hidden, 1000);  // the grid does hide much of the city
    // The grid is coarse: a camera lined up with an alley between two buildings sees down it,
    // a slot a metre or two wide. Nothing wider may be lost.
    EXPECT_LT(seen * 200, sampled) << seen << " of " << sampled << " hidden roof points seen";
    std::printf("%d of %d hidden roof points seen, %d buildings hidden\n", seen, sampled, hidden);
}

struct Rect {
    float x0, x1, z0, z1;
    [[nodiscard]] bool holds(float x, float z) const {
        return x >= x0 && x < x1 && z >= z0 && z < z1;
    }
};

// The level rects a group's shapes cover from above, with the height of the highest.
std::vector<Rect> coverOf(const SceneObject& group, float& top) {
    std::vector<Rect> rects;
    for (const auto& child : group.children()) {
        const auto* shape = child->getComponent<MeshShape>();
        if (!shape) continue;
        Vec3 at;
        Quat rotation;
        child->worldPose(at, rotation);
        at += shape->offset;
        const Vec3 half = 0.5f * shape->size;
        rects.push_back({at.x - half.x, at.x + half.x, at.z - half.z, at.z + half.z});
        top = std::max(top, at.y + (shape->kind == ShapeKind::Plane ? 0.0f : half.y));
    }
    return rects;
}

TEST(CityWorld, TheAsphaltAndThePavementsTileTheGroundWithNoGapAndNoOverlap) {
    const CityPlan::Loaded loaded = CityPlan::load(CityPlan::defaultPath());
    ASSERT_TRUE(loaded.error.empty()) << loaded.error;
    const CityPlan& plan = loaded.city;
    SceneObject* city = nullptr;
    test::TestEngine engine({{0, [&](Engine& e) { city = &buildCity(e, plan); }}});
    engine->startScene(0);
    ASSERT_NE(city, nullptr);
    const SceneObject* ground = nullptr;
    const SceneObject* pavements = nullptr;
    for (const auto& child : city->children()) {
        if (child->name() == "ground") ground = child.get();
        if (child->name() == "pavements") pavements = child.get();
    }
    ASSERT_TRUE(ground && pavements);
    float asphaltTop = -1e9f, pavingTop = -1e9f;
    const std::vector<Rect> asphalt = coverOf(*ground, asphaltTop);
    std::vector<Rect> blocks;
    for (const auto& child : pavements->children())
        if (child->name().rfind("pavement", 0) == 0) {
            const auto* shape = child->getComponent<MeshShape>();
            ASSERT_NE(shape, nullptr);
            Vec3 at;
            Quat rotation;
            child->worldPose(at, rotation);
            const Vec3 half = 0.5f * shape->size;
            blocks.push_back({at.x - half.x, at.x + half.x, at.z - half.z, at.z + half.z});
            pavingTop = std::max(pavingTop, at.y + shape->offset.y + half.y);
        }
    ASSERT_EQ(blocks.size(), static_cast<std::size_t>(plan.grid.blocksX * plan.grid.blocksZ));
    EXPECT_NEAR(asphaltTop, 0.0f, 1e-4f) << "the asphalt lies on the ground's top";
    EXPECT_GT(pavingTop, asphaltTop);
    const Vec3 low = plan.grid.groundLow(), high = plan.grid.groundHigh();
    // A coarse grid over the whole ground, and along both sides of every edge, so a sliver of
    // a gap or of an overlap along an edge is found too.
    std::vector<float> xs, zs, xEdges, zEdges;
    for (float x = low.x + 1.3f; x < high.x; x += 7.0f) xs.push_back(x);
    for (float z = low.z + 1.7f; z < high.z; z += 7.0f) zs.push_back(z);
    const std::vector<const std::vector<Rect>*> both = {&asphalt, &blocks};
    for (const auto* rects : both)
        for (const Rect& r : *rects)
            for (float side : {-0.05f, 0.05f}) {
                xEdges.insert(xEdges.end(), {r.x0 + side, r.x1 + side});
                zEdges.insert(zEdges.end(), {r.z0 + side, r.z1 + side});
            }
    int wrong = 0;
    const auto check = [&](const std::vector<float>& alongX, const std::vector<float>& alongZ) {
        for (float x : alongX)
            for (float z : alongZ) {
                if (x <= low.x || x >= high.x || z <= low.z || z >= high.z) continue;
                int layers = 0;
                for (const auto* rects : both)
                    for (const Rect& r : *rects) layers += r.holds(x, z) ? 1 : 0;
                if (layers != 1 && wrong++ < 5)
                    ADD_FAILURE() << layers << " layers at x " << x << ", z " << z;
            }
    };
    check(xs, zs);
    check(xEdges, zs);
    check(xs, zEdges);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace owl
