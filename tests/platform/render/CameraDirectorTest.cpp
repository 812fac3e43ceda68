// Which camera the player sees through, and the blend when a cut-scene camera takes over.
#include <gtest/gtest.h>

#include "render/Camera.h"
#include "render/CameraDirector.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

test::TestEngine cameraScene() {
    return test::TestEngine({{0, [](Engine& e) {
                                  SceneObject& chase = e.createObject("chase");
                                  chase.setLocalPosition({0, 0, 0});
                                  chase.addComponent<Camera>();
                                  SceneObject& cut = e.createObject("cut");
                                  cut.setLocalPosition({10, 0, 0});
                                  cut.addComponent<Camera>().blendSeconds = 1.0f;
                                  cut.setActive(false);
                                  SceneObject& low = e.createObject("low");
                                  low.setLocalPosition({-50, 0, 0});
                                  low.addComponent<Camera>().priority = -1;
                              }}});
}

TEST(CameraDirector, HighestPriorityWinsAndALaterCameraBlendsIn) {
    auto engine = cameraScene();
    engine->startScene(0);
    CameraDirector director;
    engine.frames(1);
    auto view = director.update(*engine);
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->position.x, 0.0f);  // the chase camera outranks "low"

    engine->findPath("cut")->setActive(true);
    engine.frames(1);
    view = director.update(*engine);
    EXPECT_NEAR(view->position.x, 0.0f, 0.5f);  // the blend starts where the view was
    engine.seconds(0.5);
    view = director.update(*engine);
    EXPECT_GT(view->position.x, 2.0f);
    EXPECT_LT(view->position.x, 8.0f);
    engine.seconds(0.6);
    view = director.update(*engine);
    EXPECT_FLOAT_EQ(view->position.x, 10.0f);

    // Switching the cut-scene camera off hands the view back to the chase camera.
    engine->findPath("cut")->setActive(false);
    engine.frames(1);
    director.update(*engine);
    EXPECT_EQ(&director.current()->object(), engine->find("chase"));
}

TEST(CameraDirector, NoActiveCameraGivesNoView) {
    test::TestEngine engine({{0, [](Engine& e) { e.createObject("empty"); }}});
    engine->startScene(0);
    CameraDirector director;
    EXPECT_FALSE(director.update(*engine));
}

}  // namespace
}  // namespace owl
