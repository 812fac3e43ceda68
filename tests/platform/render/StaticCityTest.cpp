// The baked city: which buildings it merges into which chunk, that each keeps every visible face
// exactly once, and that a building that moves, goes or is switched off is drawn as a shape again.
#include <gtest/gtest.h>

#include <map>

#include "core/SceneObject.h"
#include "render/FacadeAtlas.h"
#include "render/MeshShape.h"
#include "render/ShapeBatches.h"
#include "render/StaticCity.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

MeshShape& building(Engine& e, const std::string& name, Vec3 at, Vec3 size) {
    SceneObject& object = e.createObject(name);
    object.setLocalPosition(at);
    auto& shape = object.addComponent<MeshShape>(ShapeKind::Box, size, Color{0.3f, 0.3f, 0.3f, 1});
    shape.litWindows = true;
    return shape;
}

// Two buildings on one block (of the 80 m grid used without a street grid), one on the next,
// a turned one, and a plain box that is no building.
auto smallCity() {
    return test::TestEngine({{0, [](Engine& e) {
                                  building(e, "a", {10, 10, 10}, {12, 20, 9});
                                  building(e, "b", {40, 31.5f, 20}, {20, 63, 14});
                                  building(e, "c", {100, 5, 10}, {6, 10, 30});
                                  building(e, "turned", {130, 8, 130}, {10, 16, 10})
                                      .object()
                                      .setLocalRotation(glm::angleAxis(0.5f, Vec3(0, 1, 0)));
                                  e.createObject("crate").addComponent<MeshShape>(ShapeKind::Box,
                                                                                  Vec3(2), Color{});
                              }}});
}

struct Box {
    Vec3 low, high;
};

// The area of a chunk's triangles lying on each box's surface; a triangle on none lands at -1.
std::map<int, float> areaOnBoxes(const BakedMesh& mesh, const std::vector<Box>& boxes) {
    std::map<int, float> area;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            const float* v = mesh.vertices[mesh.indices[t + k]].position;
            p[k] = Vec3(v[0], v[1], v[2]);
        }
        const Vec3 centre = (p[0] + p[1] + p[2]) / 3.0f;
        const Vec3 cross = glm::cross(p[1] - p[0], p[2] - p[0]);
        int on = -1;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const Vec3 lo = boxes[b].low - 1e-3f, hi = boxes[b].high + 1e-3f;
            if (glm::all(glm::greaterThanEqual(centre, lo)) &&
                glm::all(glm::lessThanEqual(centre, hi)))
                on = static_cast<int>(b);
        }
        // Facing out of the box: counter-clockwise seen from outside.
        if (on >= 0) {
            const Vec3 mid = 0.5f * (boxes[static_cast<std::size_t>(on)].low +
                                     boxes[static_cast<std::size_t>(on)].high);
            EXPECT_GT(glm::dot(cross, centre - mid), 0.0f);
        }
        area[on] += 0.5f * glm::length(cross);
    }
    return area;
}

TEST(StaticCity, MergesEachBlocksBuildingsWithEveryFaceOnceInsideTheChunksBounds) {
    auto engine = smallCity();
    engine->startScene(0);
    StaticCity city;
    ASSERT_TRUE(city.update(*engine));
    // a and b share a block; c, and the turned one each stand on their own.
    ASSERT_EQ(city.chunks().size(), 3u);
    std::size_t boxes = 0;
    for (const CityChunk& chunk : city.chunks()) boxes += chunk.boxes.size();
    EXPECT_EQ(boxes, 4u);
    engine->forEach<MeshShape>(
        [&](MeshShape& shape) { EXPECT_EQ(city.holds(shape), shape.litWindows); });

    const CityChunk& first = city.chunks()[0];
    ASSERT_EQ(first.boxes.size(), 2u);
    ASSERT_TRUE(first.mesh);
    const std::vector<Box> placed = {{{4, 0, 5.5f}, {16, 20, 14.5f}}, {{30, 0, 13}, {50, 63, 27}}};
    const auto area = areaOnBoxes(*first.mesh, placed);
    EXPECT_EQ(area.count(-1), 0u) << "a triangle off every building";
    // The four sides and the roof, each once (no bottom: nobody sees it).
    EXPECT_NEAR(area.at(0), 2 * (12 * 20 + 9 * 20) + 12 * 9, 0.05f);
    EXPECT_NEAR(area.at(1), 2 * (20 * 63 + 14 * 63) + 20 * 14, 0.05f);
    for (const CityChunk& chunk : city.chunks()) {
        ASSERT_TRUE(chunk.mesh);
        for (const BakedVertex& v : chunk.mesh->vertices)
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(v.position[k], chunk.low[k] - 1e-3f);
                EXPECT_LE(v.position[k], chunk.high[k] + 1e-3f);
            }
    }
    // The turned building's bounds hold its corners: a 10 x 10 square turned by 0.5 rad.
    const CityChunk& turned = city.chunks()[2];
    const float reach = 5.0f * (std::cos(0.5f) + std::sin(0.5f));
    EXPECT_NEAR(turned.high.x - turned.low.x, 2 * reach, 1e-3f);
    EXPECT_NEAR(turned.high.y - turned.low.y, 16, 1e-3f);
}

TEST(StaticCity, ABuildingThatMovesGoesOrIsSwitchedOffIsDrawnAsAShapeAgain) {
    auto engine = smallCity();
    engine->startScene(0);
    StaticCity city;
    city.update(*engine);
    const std::uint64_t before = city.chunks()[0].key;
    auto shape = [&](const char* name) -> MeshShape& {
        return *engine->find(name)->getComponent<MeshShape>();
    };
    // Nothing changed: nothing is baked again.
    EXPECT_FALSE(city.update(*engine));

    LightPicker noLights;
    ShapeBatches batches;
    const ShapeBatches::View view{
        Vec3(60, 30, -100), Vec3(0, 0, 1), 1000, ViewFrustum(), 0.0f, nullptr, &city};
    batches.gather(*engine, view, noLights);
    EXPECT_TRUE(batches.batch(MeshKind::Box, Surface::Facade, 0).empty());

    // a moves: it leaves its chunk, which is baked again with b alone, and stays a shape even
    // when it comes to rest.
    shape("a").object().setLocalPosition({10, 10, 11});
    EXPECT_TRUE(city.update(*engine));
    EXPECT_FALSE(city.holds(shape("a")));
    ASSERT_EQ(city.chunks()[0].boxes.size(), 1u);
    EXPECT_NE(city.chunks()[0].key, before);
    EXPECT_FALSE(city.update(*engine));
    EXPECT_FALSE(city.holds(shape("a")));
    batches.gather(*engine, view, noLights);
    EXPECT_EQ(batches.batch(MeshKind::Box, Surface::Facade, 0).size(), 1u);

    // c switched off leaves (its chunk with it) and comes back when switched on.
    MeshShape& c = shape("c");  // found by name only while active
    c.object().setActive(false);
    EXPECT_TRUE(city.update(*engine));
    EXPECT_FALSE(city.holds(c));
    EXPECT_EQ(city.chunks().size(), 2u);
    c.object().setActive(true);
    EXPECT_TRUE(city.update(*engine));
    EXPECT_TRUE(city.holds(c));
    EXPECT_EQ(city.chunks().size(), 3u);

    // b destroyed: its chunk is gone, and nothing is left pointing at it.
    const MeshShape* b = &shape("b");
    engine->destroy(b->object());
    engine.frames(1);
    EXPECT_TRUE(city.update(*engine));
    EXPECT_EQ(city.chunks().size(), 2u);
    for (const CityChunk& chunk : city.chunks()) EXPECT_GT(chunk.low.x, 50.0f);
    EXPECT_FALSE(city.holds(*b));  // nor does it know it: a shape made there later is new
}

TEST(StaticCity, TheSameCityLoadedAgainFindsItsMeshesMade) {
    auto engine = smallCity();
    engine->startScene(0);
    StaticCity city;
    city.update(*engine);
    std::vector<std::uint64_t> keys;
    for (const CityChunk& chunk : city.chunks()) keys.push_back(chunk.key);

    // The same buildings in a new scene: the same keys, so nothing is baked when they are known.
    auto again = smallCity();
    again->startScene(0);
    StaticCity second;
    second.update(*again, [&](std::uint64_t key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    });
    ASSERT_EQ(second.chunks().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(second.chunks()[i].key, keys[i]);
        EXPECT_FALSE(second.chunks()[i].mesh);
    }
    // Each box's indices are a run of their own, the runs end to end.
    const BakedMesh& first = *city.chunks()[0].mesh;
    ASSERT_EQ(first.boxStarts.size(), city.chunks()[0].boxes.size() + 1);
    EXPECT_EQ(first.boxStarts.front(), 0u);
    EXPECT_EQ(first.boxStarts.back(), first.indices.size());
    EXPECT_LT(first.boxStarts[0], first.boxStarts[1]);
}

TEST(StaticCity, ShowsOnlyTheChunksInViewNearestFirst) {
    auto engine = smallCity();
    engine->startScene(0);
    StaticCity city;
    city.update(*engine);
    std::vector<int> shown;
    // From beyond the turned building looking back towards the others.
    city.visible({Vec3(200, 10, 200), glm::normalize(Vec3(-1, 0, -1)), 1000, ViewFrustum(), 0},
                 shown);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 2);
    // Looking away, or too far for the fog: none.
    city.visible({Vec3(200, 10, 200), glm::normalize(Vec3(1, 0, 1)), 1000, ViewFrustum(), 0},
                 shown);
    EXPECT_TRUE(shown.empty());
    city.visible({Vec3(600, 10, 600), glm::normalize(Vec3(-1, 0, -1)), 100, ViewFrustum(), 0},
                 shown);
    EXPECT_TRUE(shown.empty());
}

TEST(FacadeAtlas, HoldsLitAndDarkWindowsFramesAndShopsAndAPlainWallCorner) {
    const auto texels = FacadeAtlas::paint();
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(FacadeAtlas::kSize * FacadeAtlas::kSize * 4));
    int glass = 0, litGlass = 0, frames = 0;
    for (int y = 0; y < FacadeAtlas::kWindowRows * FacadeAtlas::kTexelsPerCell; ++y)
        for (int x = 0; x < FacadeAtlas::kSize; ++x) {
            const std::uint8_t* t =
                &texels[(static_cast<std::size_t>(y) * FacadeAtlas::kSize + x) * 4];
            if (t[3] == 0) ++glass;
            if (t[3] == 0 && t[0] > 0) ++litGlass;
            if (t[3] > 128) ++frames;
        }
    EXPECT_GT(glass, 0);
    // About two fifths of the windows lit, as the facades always had.
    EXPECT_NEAR(static_cast<float>(litGlass) / static_cast<float>(glass), 0.45f, 0.1f);
    EXPECT_GT(frames, 0);
    const Vec2 wall = FacadeAtlas::plainWall();
    const auto x = static_cast<std::size_t>(wall.x * FacadeAtlas::kSize);
    const auto y = static_cast<std::size_t>(wall.y * FacadeAtlas::kSize);
    const std::uint8_t* t = &texels[(y * FacadeAtlas::kSize + x) * 4];
    EXPECT_EQ(t[3], 128);  // the wall's own colour
    EXPECT_EQ(t[0] + t[1] + t[2], 0);
}

}  // namespace
}  // namespace owl
