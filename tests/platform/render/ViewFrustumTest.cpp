// What a camera can see: the sides of its view pyramid, and the shapes left out for being off
// screen or too small.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "render/MeshShape.h"
#include "render/ShapeBatches.h"
#include "render/ViewFrustum.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// A camera at the origin looking down -z (GL's own convention), 90 degrees wide and high.
ViewFrustum squareView() {
    return ViewFrustum(glm::perspective(glm::radians(90.0f), 1.0f, 0.3f, 1000.0f));
}

TEST(ViewFrustum, KeepsSpheresThatReachIntoTheViewAndDropsThoseWhollyOutside) {
    const ViewFrustum frustum = squareView();
    struct Case {
        Vec3 centre;
        float radius;
        bool seen;
    } cases[] = {
        {{0, 0, -10}, 1, true},       // straight ahead
        {{9, 0, -10}, 0.5f, true},    // inside, near the right side (which runs at 45 degrees)
        {{12, 0, -10}, 0.5f, false},  // just beyond the right side
        {{12, 0, -10}, 2, true},      // the same place, but big enough to reach in
        {{-12, 0, -10}, 0.5f, false}, {{0, 12, -10}, 0.5f, false},  // above
        {{0, -12, -10}, 0.5f, false},                               // below
        {{0, 0, 10}, 1, false},  // behind: outside two sides at once
        {{0, 0, 5000}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.mayShow(c.centre, c.radius), c.seen)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " r " << c.radius;
    // The default one sees everything.
    EXPECT_TRUE(ViewFrustum().mayShow({0, 0, 1e6f}, 0.0f));
}

TEST(ShapeBatches, LeavesOutShapesOffScreenAndShapesTooSmallToSee) {
    auto engine =
        test::TestEngine({{0, [](Engine& e) {
                               auto put = [&](const char* name, Vec3 at, float size) {
                                   SceneObject& o = e.createObject(name);
                                   o.setLocalPosition(at);
                                   o.addComponent<MeshShape>(ShapeKind::Box, Vec3(size), Color{});
                               };
                               put("ahead", {0, 0, -20}, 1);
                               put("aside", {60, 0, -20}, 1);      // far off the right side
                               put("speck", {0, 0, -400}, 0.05f);  // 5 cm at 400 m
                               put("tower", {0, 0, -400}, 20);  // big enough at the same distance
                           }}});
    engine->startScene(0);
    LightPicker lights;
    ShapeBatches batches;
    ShapeBatches::View view{Vec3(0), Vec3(0, 0, -1), 1000, squareView(), 0.001f};
    batches.gather(*engine, view, lights);
    const auto& boxes = batches.batch(MeshKind::Box, Surface::Plain, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FLOAT_EQ(boxes[0].model[14], -20.0f);  // ahead
    EXPECT_FLOAT_EQ(boxes[1].model[0], 20.0f);    // the tower, 20 m wide
    // With no size limit the speck is drawn too; the shape aside never is.
    view.smallestAngle = 0;
    batches.gather(*engine, view, lights);
    EXPECT_EQ(batches.batch(MeshKind::Box, Surface::Plain, 0).size(), 3u);
}

}  // namespace
}  // namespace owl
