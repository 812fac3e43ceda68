// The shipped city's street grid hides only what its buildings really cover: from cameras all
// along its streets, every sight line to a building the grid leaves out meets another building.
// Its asphalt, its pavements and its buildings tile the ground with no gap and no overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "render/MeshShape.h"
#include "render/StreetGrid.h"
#include "scenes/CityPlan.h"
#include "scenes/DrivingWorld.h"
#include "scenes/OpenGround.h"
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

using Rect = GroundRect;

// The level rects a group's children's shapes cover from above, with the highest one's height.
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

// The points of `area` that are not covered exactly once by `flat` and `solids` together (any
// number of solids standing against one another count as one). Sampled on a grid and on both
// sides of every edge, so a sliver of a gap or of an overlap along an edge is found too.
int tilingFaults(const Rect& area, const std::vector<Rect>& flat, const std::vector<Rect>& solids,
                 float step) {
    const auto meets = [&](const Rect& r) {
        return r.x0 < area.x1 && r.x1 > area.x0 && r.z0 < area.z1 && r.z1 > area.z0;
    };
    std::vector<Rect> near, standing;
    std::copy_if(flat.begin(), flat.end(), std::back_inserter(near), meets);
    std::copy_if(solids.begin(), solids.end(), std::back_inserter(standing), meets);
    std::vector<float> xs, zs;
    for (float x = area.x0 + 0.37f * step; x < area.x1; x += step) xs.push_back(x);
    for (float z = area.z0 + 0.61f * step; z < area.z1; z += step) zs.push_back(z);
    for (const auto* rects : {&near, &standing})
        for (const Rect& r : *rects)
            for (float side : {-0.05f, 0.05f}) {
                xs.insert(xs.end(), {r.x0 + side, r.x1 + side});
                zs.insert(zs.end(), {r.z0 + side, r.z1 + side});
            }
    int faults = 0;
    for (float x : xs)
        for (float z : zs) {
            if (!area.holds(x, z)) continue;
            const auto here = [&](const Rect& r) { return r.holds(x, z); };
            const auto layers = std::count_if(near.begin(), near.end(), here) +
                                (std::any_of(standing.begin(), standing.end(), here) ? 1 : 0);
            if (layers != 1 && faults++ < 5)
                ADD_FAILURE() << layers << " layers at x " << x << ", z " << z;
        }
    return faults;
}

TEST(OpenGround, LeavesExactlyTheUncoveredGroundWhereverTheCoversLie) {
    const Rect area{0, 10, 0, 10};
    const std::vector<std::vector<Rect>> cases = {
        {},                                 // nothing on it: the whole area
        {{2, 4, 2, 8}},                     // one cover inside
        {{2, 6, 2, 6}, {4, 8, 4, 8}},       // two that overlap
        {{-5, 3, -5, 15}, {9, 20, 9, 20}},  // reaching beyond the area
        {{0, 10, 0, 10}},                   // covering it all
        {{2, 4, 2, 4}, {4, 6, 2, 4}},       // standing against one another
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::vector<Rect> open = openGround(area, cases[i]);
        EXPECT_EQ(tilingFaults(area, open, cases[i], 0.5f), 0) << "case " << i;
    }
    EXPECT_EQ(openGround(area, {}).size(), 1u);
    EXPECT_TRUE(openGround(area, {{-1, 11, -1, 11}}).empty());
}

TEST(CityWorld, TheAsphaltThePavementsAndTheBuildingsTileTheGroundWithNoGapAndNoOverlap) {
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
    std::vector<Rect> blocks, buildings;
    for (const CityBuilding& b : plan.buildings)
        buildings.push_back({b.position.x - 0.5f * b.size.x, b.position.x + 0.5f * b.size.x,
                             b.position.z - 0.5f * b.size.z, b.position.z + 0.5f * b.size.z});
    for (const auto& child : pavements->children()) {
        if (child->name().rfind("pavement", 0) != 0) continue;
        const std::vector<Rect> paving = coverOf(*child, pavingTop);
        const Vec3 at = child->position();
        const float half = 0.5f * plan.grid.blockSize;
        blocks.push_back({at.x - half, at.x + half, at.z - half, at.z + half});
        EXPECT_EQ(tilingFaults(blocks.back(), paving, buildings, 2.1f), 0) << child->name();
    }
    ASSERT_EQ(blocks.size(), static_cast<std::size_t>(plan.grid.blocksX * plan.grid.blocksZ));
    EXPECT_NEAR(asphaltTop, 0.0f, 1e-4f) << "the asphalt lies on the ground's top";
    EXPECT_NEAR(pavingTop, 0.15f, 1e-4f) << "the pavements lie at the kerbs' foot";
    const Vec3 low = plan.grid.groundLow(), high = plan.grid.groundHigh();
    EXPECT_EQ(tilingFaults({low.x, high.x, low.z, high.z}, asphalt, blocks, 7.0f), 0);
}

}  // namespace
}  // namespace owl
