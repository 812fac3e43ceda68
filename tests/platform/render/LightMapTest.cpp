// The street lamps baked over the ground: what a fragment reads back, and which lights are baked
// rather than looped over per pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "render/LightMap.h"
#include "render/LightSource.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

const Vec3 kAmber(1.0f, 0.75f, 0.45f);

PickedLight lamp(Vec3 at, float range = 18.0f, float intensity = 1.6f) {
    return {at, range, kAmber * intensity, intensity, false, Vec3(0, 0, 1), 50};
}

// What the shaders' falloff gives a point at street level.
Vec3 exactLight(const PickedLight& l, Vec3 at) {
    const float f =
        std::max(1.0f - glm::dot(l.position - at, l.position - at) / (l.range * l.range), 0.0f);
    return l.color * (f * f);
}

TEST(LightMap, ReadsBackEachLampsPoolAndDirectionAtStreetLevel) {
    const PickedLight one = lamp({10, 6, 20});
    LightMap map;
    map.bake({one});
    ASSERT_FALSE(map.empty());
    EXPECT_FLOAT_EQ(map.lampHeight(), 6.0f);
    struct Case {
        Vec2 at;
        const char* where;
    };
    // Cell centres, so the nearest cell is the exact point.
    const float c = 0.5f * LightMap::kCell;
    for (const Case& k :
         {Case{{10 + c, 20 + c}, "under the lamp"}, Case{{18 + c, 20 + c}, "8 m away"},
          Case{{10 + c, 3 + c}, "near the edge of the pool"},
          Case{{10 + c, 2.5f - c}, "just out of reach"}, Case{{40 + c, 20 + c}, "off the grid"},
          Case{{-100, -100}, "far off the grid"}}) {
        SCOPED_TRACE(k.where);
        const Vec3 point(k.at.x, 0.0f, k.at.y);
        const Vec3 exact = exactLight(one, point), read = map.lightAt(k.at.x, k.at.y);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(read[i], exact[i], 0.01f + 0.03f * exact[i]);
        if (exact.r > 0.01f) {
            const Vec3 towards = glm::normalize(one.position - point);
            EXPECT_GT(glm::dot(map.directionAt(k.at.x, k.at.y), towards), 0.99f);
        }
    }
}

TEST(LightMap, SumsOverlappingPoolsAndKeepsTheNearestLampsDirection) {
    const PickedLight left = lamp({0, 6, 0}), right = lamp({20, 6, 0});
    LightMap map;
    map.bake({left, right, lamp({0, 6, 200}, 0.0f), lamp({0, 6, 300}, 10.0f, 0.0f)});
    const float c = 0.5f * LightMap::kCell;
    const Vec3 middle(10 + c, 0, c);
    const Vec3 sum = exactLight(left, middle) + exactLight(right, middle);
    EXPECT_NEAR(map.lightAt(middle.x, middle.z).g, sum.g, 0.01f + 0.03f * sum.g);
    // Two metres from the left lamp's foot its reflection must stay with it.
    const Vec3 nearLeft(2 + c, 0, c);
    EXPECT_GT(
        glm::dot(map.directionAt(nearLeft.x, nearLeft.z), glm::normalize(left.position - nearLeft)),
        0.98f);
    // Lamps that give no light are left out: the grid stays around the two lit ones.
    EXPECT_LT(map.depth() * LightMap::kCell, 60.0f);
}

// The wet road reads its puddles from the texel's alpha: scattered over the grid's inside, never
// on its rim (the clamped texture repeats the rim beyond the grid), and the same ground keeps
// its puddles when the grid moves.
TEST(LightMap, ScattersPuddlesInsideTheRimThatStayPutWhenTheGridMoves) {
    LightMap map;
    map.bake({lamp({10, 6, 20})});
    const auto& cells = map.cells();
    const int w = map.width(), d = map.depth();
    int inside = 0, wet = 0;
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = cells[(static_cast<std::size_t>(z) * w + x) * 4 + 3];
            ASSERT_TRUE(a == 0 || a == 255) << x << ", " << z;
            if (x == 0 || z == 0 || x == w - 1 || z == d - 1) {
                EXPECT_EQ(a, 0) << "rim " << x << ", " << z;
            } else {
                ++inside;
                wet += a == 255;
            }
        }
    const float share = static_cast<float>(wet) / static_cast<float>(inside);
    EXPECT_GT(share, 0.2f);
    EXPECT_LT(share, 0.45f);

    // A second lamp to the west widens the grid: the cells over the first lamp keep their puddles.
    LightMap wider;
    wider.bake({lamp({10, 6, 20}), lamp({-20, 6, 20})});
    const auto puddleAt = [](const LightMap& m, float x, float z) {
        const int cx = static_cast<int>(std::floor((x - m.origin().x) / LightMap::kCell));
        const int cz = static_cast<int>(std::floor((z - m.origin().y) / LightMap::kCell));
        return m.cells()[(static_cast<std::size_t>(cz) * m.width() + cx) * 4 + 3];
    };
    for (float x = 2.5f; x < 18.0f; x += 1.0f)
        for (float z = 12.5f; z < 28.0f; z += 1.0f)
            EXPECT_EQ(puddleAt(map, x, z), puddleAt(wider, x, z)) << x << ", " << z;
}

TEST(LightMap, BakesTheSceneFixedPointLightsAndThePickerLoopsOnlyOverTheRest) {
    auto engine = test::TestEngine(
        {{0, [](Engine& e) {
              SceneObject& street = e.createObject("street");
              for (int i = 0; i < 3; ++i) {
                  SceneObject& head = street.addChild("lamp" + std::to_string(i));
                  head.setLocalPosition({i * 30.0f, 6, 0});
                  head.addComponent<LightSource>(LightKind::Point, Color{1, 0.75f, 0.45f, 1}, 18.0f)
                      .fixed = true;
              }
              e.createObject("sign").addComponent<LightSource>(LightKind::Point, Color{}, 8.0f);
              SceneObject& beam = e.createObject("fixedSpot");
              beam.setLocalPosition({0, 3, 5});
              beam.addComponent<LightSource>(LightKind::Spot, Color{}, 20.0f).fixed = true;
          }}});
    engine->startScene(0);
    LightMap map;
    ASSERT_TRUE(map.update(*engine));
    EXPECT_GT(map.lightAt(60.5f, 0.5f).r, 0.5f);  // the third lamp is baked
    EXPECT_FALSE(map.update(*engine));            // nothing changed: nothing to bake
    // Once uploaded the cells go, and nothing bakes again until a lamp changes.
    map.dropCells();
    EXPECT_TRUE(map.cells().empty());
    EXPECT_FALSE(map.update(*engine));
    EXPECT_EQ(map.lightAt(60.5f, 0.5f), Vec3(0.0f));

    LightPicker picker;
    picker.pick(*engine, Vec3(0), 500);
    // The sign and the spot (a cone is not baked) stay per pixel; the lamps do not.
    ASSERT_EQ(picker.table().size(), 2u);
    for (const PickedLight& l : picker.table()) EXPECT_LT(l.position.y, 6.0f);

    // A lamp switched off or moved is baked again.
    SceneObject* third = engine->findPath("street/lamp2");
    ASSERT_NE(third, nullptr);
    third->setActive(false);
    ASSERT_TRUE(map.update(*engine));
    EXPECT_EQ(map.lightAt(60.5f, 0.5f), Vec3(0.0f));
    engine->findPath("street/lamp1")->setLocalPosition({30, 6, 40});
    ASSERT_TRUE(map.update(*engine));
    EXPECT_GT(map.lightAt(30.5f, 40.5f).r, 0.5f);

    // No fixed lamps at all: an empty map that reads dark everywhere.
    for (const char* name : {"street/lamp0", "street/lamp1"})
        engine->findPath(name)->setActive(false);
    ASSERT_TRUE(map.update(*engine));
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.lightAt(0.5f, 0.5f), Vec3(0.0f));
}

}  // namespace
}  // namespace owl
