// Which lights each shape is lit by, and how shapes are tiled, culled and ordered for drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/MeshShape.h"
#include "render/ShapeBatches.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

PickedLight point(Vec3 at, float range, float intensity = 1.0f) {
    return {at, range, Vec3(intensity), intensity, false, Vec3(0, 0, 1), 50};
}

TEST(LightPicker, TableKeepsTheNearestAndShapesGetOnlyLightsThatReachThem) {
    std::vector<PickedLight> lights;
    for (int i = 0; i < 40; ++i) lights.push_back(point({0, 3, i * 10.0f}, 12));
    LightPicker picker;
    picker.pick(lights, Vec3(0), 1000);
    ASSERT_EQ(picker.table().size(), static_cast<std::size_t>(LightPicker::kTableSize));
    for (const PickedLight& light : picker.table()) EXPECT_LT(light.position.z, 320.0f);

    std::array<float, LightPicker::kLightsPerShape> out{};
    // A small shape right under the lamp at z = 50: that lamp first, its neighbours after.
    const int count = picker.lightsFor({0, 0, 50}, 1.0f, out);
    ASSERT_EQ(count, 3);
    EXPECT_FLOAT_EQ(picker.table()[static_cast<int>(out[0])].position.z, 50.0f);
    EXPECT_EQ(out[3], -1.0f);
    // Far from every lamp: nothing.
    EXPECT_EQ(picker.lightsFor({200, 0, 50}, 1.0f, out), 0);
    EXPECT_EQ(out[0], -1.0f);
}

TEST(LightPicker, CapsTheLightsPerShapeKeepingTheStrongestAndSkipsWhatIsBehindASpot) {
    std::vector<PickedLight> lights;
    for (int i = 0; i < 6; ++i) lights.push_back(point({0, 0, 0}, 20, 0.5f + i));
    PickedLight spot = point({0, 0, -5}, 30, 10.0f);
    spot.spot = true;
    spot.forward = {0, 0, -1};  // shining away from the shape
    lights.push_back(spot);
    LightPicker picker;
    picker.pick(lights, Vec3(0), 1000);
    std::array<float, LightPicker::kLightsPerShape> out{};
    ASSERT_EQ(picker.lightsFor({0, 0, 5}, 0.5f, out), LightPicker::kLightsPerShape);
    float previous = 1e9f;
    for (float index : out) {
        const PickedLight& light = picker.table()[static_cast<int>(index)];
        EXPECT_FALSE(light.spot);
        EXPECT_GE(light.intensity, 2.5f);  // the two weakest were dropped
        EXPECT_LE(light.intensity, previous);
        previous = light.intensity;
    }
}

TEST(ShapeBatches, TilesLongFlatShapesCullsWhatIsBehindAndSortsNearToFar) {
    auto engine = test::TestEngine(
        {{0, [](Engine& e) {
              e.createObject("ground").addComponent<MeshShape>(ShapeKind::Plane, Vec3(64, 0, 32),
                                                               Color{});
              auto& tower = e.createObject("tower").addComponent<MeshShape>(
                  ShapeKind::Box, Vec3(10, 40, 40), Color{});
              tower.litWindows = true;
              tower.object().setLocalPosition({0, 20, 100});
              e.createObject("near").addComponent<MeshShape>(ShapeKind::Box, Vec3(1), Color{});
              SceneObject& behind = e.createObject("behind");
              behind.setLocalPosition({0, 0, -50});
              behind.addComponent<MeshShape>(ShapeKind::Box, Vec3(1), Color{});
          }}});
    engine->startScene(0);
    LightPicker lights;
    ShapeBatches batches;
    batches.gather(*engine, {Vec3(0, 2, -5), Vec3(0, 0, 1), 500, ViewFrustum(), 0.0f}, lights);
    // 64 x 32 in tiles of at most 16: 4 x 2, all in front of or around the eye.
    EXPECT_EQ(batches.batch(MeshKind::Plane, Surface::Plain, 0).size(), 8u);
    // A facade stays whole so its windows line up; the box behind the eye is not drawn.
    ASSERT_EQ(batches.batch(MeshKind::Box, Surface::Facade, 0).size(), 1u);
    const auto& boxes = batches.batch(MeshKind::Box, Surface::Plain, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FLOAT_EQ(boxes[0].model[14], 0.0f);  // the near box, at z = 0
    const auto& tiles = batches.batch(MeshKind::Plane, Surface::Plain, 0);
    auto distance = [](const ShapeInstance& s) {
        return glm::length(Vec3(s.model[12], s.model[13], s.model[14]) - Vec3(0, 2, -5));
    };
    for (std::size_t i = 1; i < tiles.size(); ++i)
        EXPECT_LE(distance(tiles[i - 1]), distance(tiles[i]));
    EXPECT_FLOAT_EQ(tiles[0].model[0], 16.0f);  // each tile is 16 m wide
}

TEST(ShapeBatches, AShapeLeftOutOfSightIsFoundAgainHoweverItCameIntoView) {
    // A box on a stand, first behind the eye, which looks along +z.
    auto engine = test::TestEngine(
        {{0, [](Engine& e) {
              SceneObject& stand = e.createObject("stand");
              stand.setLocalPosition({0, 0, -50});
              stand.addChild("box").addComponent<MeshShape>(ShapeKind::Box, Vec3(1), Color{});
              // Never placed: drawn 60 m behind its object.
              e.createObject("post")
                  .addComponent<MeshShape>(ShapeKind::Box, Vec3(1), Color{})
                  .offset = Vec3(0, 0, -60);
          }}});
    engine->startScene(0);
    SceneObject& stand = *engine->find("stand");
    SceneObject& box = *stand.child(0);
    MeshShape& shape = *box.getComponent<MeshShape>();
    LightPicker dark;
    ShapeBatches batches;
    const ShapeBatches::View view{Vec3(0, 0, 0), Vec3(0, 0, 1), 100, ViewFrustum(), 0.0f};
    // Where the boxes drawn stand along z, after each change.
    auto drawn = [&] {
        batches.gather(*engine, view, dark);
        std::vector<float> at;
        for (const ShapeInstance& s : batches.batch(MeshKind::Box, Surface::Plain, 0))
            at.push_back(s.model[14]);
        return at;
    };
    EXPECT_TRUE(drawn().empty());
    stand.setLocalPosition({0, 0, 100});  // its stand moved: the box is 50 m ahead
    EXPECT_EQ(drawn(), std::vector<float>{100.0f});
    box.setLocalPosition({0, 0, -150});  // the box itself moved, behind again
    EXPECT_TRUE(drawn().empty());
    shape.offset = Vec3(0, 0, 120);  // drawn ahead of its object
    EXPECT_EQ(drawn(), std::vector<float>{70.0f});
    shape.offset = Vec3(0.0f);
    EXPECT_TRUE(drawn().empty());
    box.setLocalScale(Vec3(1, 120, 1));  // grown until it reaches round the eye
    EXPECT_EQ(drawn(), std::vector<float>{-50.0f});
    box.setLocalScale(Vec3(1.0f));
    EXPECT_TRUE(drawn().empty());
    shape.size = Vec3(1, 120, 1);  // and by its own size
    EXPECT_EQ(drawn(), std::vector<float>{-50.0f});
    // Copies placed ahead are found where they are, not where the shapes they were copied from
    // were found, even a copy whose object has been moved as often as its original's (never).
    shape.size = Vec3(1.0f);
    engine->instantiate(stand, Vec3(0, 0, 170), Quat(1, 0, 0, 0));
    engine->instantiate(*engine->find("post"), Vec3(0, 0, 110), Quat(1, 0, 0, 0));
    EXPECT_EQ(drawn(), (std::vector<float>{20.0f, 50.0f}));
}

TEST(ShapeBatches, FlatBoxesAreDrawnAsTiledTopsWithOneRimAndFarUnlitTilesAreMerged) {
    auto engine = test::TestEngine(
        {{0, [](Engine& e) {
              // A pavement next to the eye, and a stretch of ground far ahead of it.
              e.createObject("pavement")
                  .addComponent<MeshShape>(ShapeKind::Box, Vec3(64, 0.2f, 32), Color{});
              SceneObject& ground = e.createObject("ground");
              ground.setLocalPosition({0, -0.5f, 300});
              ground.addComponent<MeshShape>(ShapeKind::Box, Vec3(256, 1, 256), Color{});
          }}});
    engine->startScene(0);
    const ShapeBatches::View view{Vec3(0, 2, -5), Vec3(0, 0, 1), 1000, ViewFrustum(), 0.0f};
    auto tilesAt = [](const std::vector<ShapeInstance>& tiles, float z0, float z1) {
        std::vector<ShapeInstance> in;
        for (const ShapeInstance& t : tiles)
            if (t.model[14] > z0 && t.model[14] < z1) in.push_back(t);
        return in;
    };
    LightPicker dark;
    ShapeBatches batches;
    batches.gather(*engine, view, dark);
    EXPECT_TRUE(batches.batch(MeshKind::Box, Surface::Plain, 0).empty());
    EXPECT_EQ(batches.batch(MeshKind::Rim, Surface::Plain, 0).size(), 2u);
    // The pavement's top lies above the ground's, so it is drawn first, as a raised plane: the
    // ground is the lowest layer in view.
    const auto& tops = batches.batch(MeshKind::Plane, Surface::Plain, 0);
    EXPECT_TRUE(tilesAt(tops, -20, 20).empty());
    // Near the eye the pavement keeps its 16 m tiles, on its top face.
    const auto pavement = tilesAt(batches.batch(MeshKind::RaisedPlane, Surface::Plain, 0), -20, 20);
    ASSERT_EQ(pavement.size(), 8u);
    for (const ShapeInstance& t : pavement) {
        EXPECT_FLOAT_EQ(t.model[0], 16.0f);
        EXPECT_FLOAT_EQ(t.model[13], 0.1f);
    }
    // Far away and unlit, the ground needs only tiles of 64 m: 4 x 4.
    ASSERT_EQ(tilesAt(tops, 100, 500).size(), 16u);

    // A lamp over the far ground: the tiles it reaches are cut back to 16 m.
    LightPicker lamp;
    lamp.pick({{Vec3(0, 3, 300), 10, Vec3(1), 1, false, Vec3(0, 0, 1), 50}}, view.eye, 1000);
    batches.gather(*engine, view, lamp);
    // Each group holds the tiles that exactly that many lights reach.
    std::vector<ShapeInstance> ground;
    for (int n = 0; n < ShapeBatches::kLightCounts; ++n)
        for (const ShapeInstance& t :
             tilesAt(batches.batch(MeshKind::Plane, Surface::Plain, n), 100, 500)) {
            EXPECT_EQ(t.params[1], static_cast<float>(n));
            for (int k = 0; k < LightPicker::kLightsPerShape; ++k)
                EXPECT_EQ(t.lights[static_cast<std::size_t>(k)] >= 0, k < n);
            ground.push_back(t);
        }
    EXPECT_GT(ground.size(), 16u);
    const auto lit = tilesAt(batches.batch(MeshKind::Plane, Surface::Plain, 1), 100, 500);
    // The four tiles around the lamp's foot, which sits on their corner.
    ASSERT_EQ(lit.size(), 4u);
    for (const ShapeInstance& t : lit) EXPECT_FLOAT_EQ(t.model[0], 16.0f);
}

TEST(ShapeBatches, LevelTilesAboveTheLowestAreRaisedWhateverLightsTheyHave) {
    // Asphalt at 0, a painted line 2 cm over it, a stain too close to it to count as above, a
    // sign standing on end, and a verge under a lamp: only the line and the verge are raised.
    struct Flat {
        const char* name;
        Vec3 at;
        bool standing, raised;
    };
    static const Flat kFlats[] = {{"asphalt", {0, 0, 20}, false, false},
                                  {"line", {0, 0.02f, 20}, false, true},
                                  {"stain", {3, 0.003f, 20}, false, false},
                                  {"sign", {-3, 1, 20}, true, false},
                                  {"verge", {6, 0.15f, 40}, false, true}};
    auto engine = test::TestEngine({{0, [](Engine& e) {
                                         for (const Flat& f : kFlats) {
                                             SceneObject& o = e.createObject(f.name);
                                             o.setLocalPosition(f.at);
                                             if (f.standing)
                                                 o.setLocalRotation(eulerDegrees(90, 0, 0));
                                             o.addComponent<MeshShape>(ShapeKind::Plane,
                                                                       Vec3(2, 0, 2), Color{});
                                         }
                                     }}});
    engine->startScene(0);
    LightPicker lamp;
    const ShapeBatches::View view{Vec3(0, 2, -5), Vec3(0, 0, 1), 1000, ViewFrustum(), 0.0f};
    lamp.pick({{Vec3(6, 3, 40), 5, Vec3(1), 1, false, Vec3(0, 0, 1), 50}}, view.eye, 1000);
    ShapeBatches batches;
    batches.gather(*engine, view, lamp);
    auto heights = [&](MeshKind kind) {
        std::vector<float> at;
        for (int n = 0; n < ShapeBatches::kLightCounts; ++n)
            for (const ShapeInstance& t : batches.batch(kind, Surface::Plain, n))
                at.push_back(t.model[13]);
        std::sort(at.begin(), at.end());
        return at;
    };
    EXPECT_EQ(heights(MeshKind::Plane), (std::vector<float>{0.0f, 0.003f, 1.0f}));
    EXPECT_EQ(heights(MeshKind::RaisedPlane), (std::vector<float>{0.02f, 0.15f}));
    ASSERT_EQ(batches.batch(MeshKind::RaisedPlane, Surface::Plain, 1).size(), 1u);
}

TEST(ShapeBatches, WarningLampsGlowForTheFirstHalfOfTheirPeriodAndTakeTurns) {
    auto engine = test::TestEngine(
        {{0, [](Engine& e) {
              for (float phase : {0.0f, 0.5f}) {
                  SceneObject& lamp = e.createObject("lamp");
                  lamp.setLocalPosition({phase * 4.0f, 0, 0});
                  auto& bulb = lamp.addComponent<MeshShape>(ShapeKind::Sphere, Vec3(0.2f), Color{});
                  bulb.emissive = Color{2, 1, 0, 1};
                  bulb.blinkSeconds = 1.0f;
                  bulb.blinkPhase = phase;
              }
              SceneObject& steady = e.createObject("steady");
              steady.setLocalPosition({-2, 0, 0});
              steady.addComponent<MeshShape>(ShapeKind::Sphere, Vec3(0.2f), Color{}).emissive =
                  Color{1, 1, 1, 1};
          }}});
    engine->startScene(0);
    LightPicker dark;
    ShapeBatches batches;
    // Glow of the lamp at x, in the frame drawn at the given game time.
    auto glowAt = [&](float x) {
        batches.gather(*engine, {Vec3(0, 0, -10), Vec3(0, 0, 1), 100, ViewFrustum(), 0.0f}, dark);
        for (const ShapeInstance& s : batches.batch(MeshKind::Sphere, Surface::Plain, 0))
            if (s.model[12] == x) return s.emissive[0];
        return -1.0f;
    };
    int turns = 0;
    for (int i = 0; i < 8; ++i) {
        engine.seconds(0.25);
        const double t = std::fmod(engine->time().gameTime(), 1.0);
        // Judged away from the switching moments, which a frame may straddle.
        if (std::abs(t - 0.5) < 0.05 || t < 0.05 || t > 0.95) continue;
        const bool firstOn = t < 0.5;
        EXPECT_EQ(glowAt(0.0f), firstOn ? 2.0f : 0.0f) << t;
        EXPECT_EQ(glowAt(2.0f), firstOn ? 0.0f : 2.0f) << t;
        EXPECT_EQ(glowAt(-2.0f), 1.0f);
        ++turns;
    }
    EXPECT_GE(turns, 4);
}

TEST(ShapeBatches, FlatAndRoundShapesThinnerThanHalfAPixelAreLeftOutHoweverLong) {
    // A lane line's dash, 15 cm wide and 3 m long, near the eye, at 100 m and at 300 m; a
    // crossing's stripe as wide as the dash is long, at 300 m; a lamp post 20 cm wide and 6 m
    // tall, and a walker's limb as a capsule, at 50 m and at 300 m.
    auto engine = test::TestEngine(
        {{0, [](Engine& e) {
              for (float z : {10.0f, 100.0f, 300.0f}) {
                  SceneObject& dash = e.createObject("dash");
                  dash.setLocalPosition({0, 0, z});
                  dash.addComponent<MeshShape>(ShapeKind::Plane, Vec3(0.15f, 0, 3), Color{});
              }
              SceneObject& stripe = e.createObject("stripe");
              stripe.setLocalPosition({4, 0, 300});
              stripe.addComponent<MeshShape>(ShapeKind::Plane, Vec3(3, 0, 3), Color{});
              for (float z : {50.0f, 300.0f}) {
                  SceneObject& post = e.createObject("post");
                  post.setLocalPosition({-4, 3, z});
                  post.addComponent<MeshShape>(ShapeKind::Cylinder, Vec3(0.2f, 6, 0.2f), Color{});
                  post.addComponent<MeshShape>(ShapeKind::Capsule, Vec3(0.2f, 2, 0.2f), Color{});
              }
          }}});
    engine->startScene(0);
    LightPicker dark;
    ShapeBatches batches;
    auto count = [&](MeshKind kind) { return batches.batch(kind, Surface::Plain, 0).size(); };
    // Half a pixel is 1 mm per metre: the dash is thinner than that beyond 150 m, the post and
    // the limb beyond 200 m. Their length would keep them by their radius alone.
    ShapeBatches::View view{Vec3(0, 1.5f, 0), Vec3(0, 0, 1), 500, ViewFrustum(), 0.001f};
    batches.gather(*engine, view, dark);
    EXPECT_EQ(count(MeshKind::Plane), 3u);
    EXPECT_EQ(count(MeshKind::Cylinder), 2u);  // the post and the limb's body at 50 m
    EXPECT_EQ(count(MeshKind::Sphere), 2u);    // and the limb's two ends
    view.smallestAngle = 0.0f;
    batches.gather(*engine, view, dark);
    EXPECT_EQ(count(MeshKind::Plane), 4u);
    EXPECT_EQ(count(MeshKind::Cylinder), 4u);
    EXPECT_EQ(count(MeshKind::Sphere), 4u);
}

TEST(ShapeBatches, RoundShapesAFewPixelsAcrossTakeTheCoarseAndThenTheTinyMeshes) {
    // A head, a pole and a walker's limb near the eye, the same again down the street and once
    // more far down it.
    auto engine = test::TestEngine(
        {{0, [](Engine& e) {
              for (float z : {5.0f, 60.0f, 200.0f}) {
                  SceneObject& at = e.createObject("at");
                  at.setLocalPosition({0, 1, z});
                  at.addComponent<MeshShape>(ShapeKind::Sphere, Vec3(0.22f), Color{});
                  at.addComponent<MeshShape>(ShapeKind::Cylinder, Vec3(0.15f, 4, 0.15f), Color{});
                  at.addComponent<MeshShape>(ShapeKind::Capsule, Vec3(0.12f, 0.8f, 0.12f), Color{});
              }
          }}});
    engine->startScene(0);
    LightPicker dark;
    ShapeBatches batches;
    auto count = [&](MeshKind kind) { return batches.batch(kind, Surface::Plain, 0).size(); };
    // Coarse below 0.08 m across per 10 m, tiny below 0.015: the near ones (0.12 m and more at
    // 5 m) stay fine; at 60 m (0.12 to 0.22 m) they go coarse, even the tall pole, judged by its
    // width; at 200 m tiny.
    ShapeBatches::View view{Vec3(0, 1, 0), Vec3(0, 0, 1), 500, ViewFrustum(), 0.0f};
    view.coarseAngle = 0.008f;
    view.tinyAngle = 0.0015f;
    batches.gather(*engine, view, dark);
    EXPECT_EQ(count(MeshKind::Sphere), 3u);  // the head and the capsule's two ends
    EXPECT_EQ(count(MeshKind::Cylinder), 2u);
    EXPECT_EQ(count(MeshKind::CoarseSphere), 3u);
    EXPECT_EQ(count(MeshKind::CoarseCylinder), 2u);
    EXPECT_EQ(count(MeshKind::TinySphere), 3u);
    EXPECT_EQ(count(MeshKind::TinyCylinder), 2u);
    // Without a tiny threshold the far ones stay coarse; without either, every round shape
    // keeps its fine mesh.
    view.tinyAngle = 0.0f;
    batches.gather(*engine, view, dark);
    EXPECT_EQ(count(MeshKind::CoarseSphere), 6u);
    EXPECT_EQ(count(MeshKind::TinySphere) + count(MeshKind::TinyCylinder), 0u);
    view.coarseAngle = 0.0f;
    batches.gather(*engine, view, dark);
    EXPECT_EQ(count(MeshKind::Sphere), 9u);
    EXPECT_EQ(count(MeshKind::CoarseSphere) + count(MeshKind::CoarseCylinder), 0u);
}

}  // namespace
}  // namespace owl
