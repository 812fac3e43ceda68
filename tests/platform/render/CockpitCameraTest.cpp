// The driver's-seat view: for each of the game's bus sizes it sits clear of the bus, ahead of
// its front face, and shows the road from a few metres past the bumper; it turns with the bus.
#include <gtest/gtest.h>

#include <cmath>

#include "core/SceneObject.h"
#include "render/Camera.h"
#include "render/CockpitCamera.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

struct BusSize {
    const char* name;
    float length;
    float height;
};

constexpr BusSize kBuses[] = {
    {"City Runner", 12.0f, 3.0f}, {"Night Liner", 15.0f, 3.0f}, {"Owl Double", 12.5f, 4.3f}};

TEST(CockpitCameraTest, TheRoadShowsFromAFewMetresPastTheBumper) {
    for (const BusSize& bus : kBuses) {
        SCOPED_TRACE(bus.name);
        test::TestEngine engine({{0, [](Engine& e) {
                                      e.createObject("bus");
                                      SceneObject& seat = e.createObject("seat");
                                      seat.addComponent<Camera>();
                                      seat.addComponent<CockpitCamera>();
                                  }}});
        engine->startScene(0);
        SceneObject* busObject = engine->find("bus");
        SceneObject* seat = engine->find("seat");
        auto* cockpit = seat->getComponent<CockpitCamera>();
        cockpit->frameBus(bus.length, bus.height);
        // Heading along +x, a quarter turn from the scene's forward.
        busObject->setLocalRotation(eulerDegrees(0.0f, 90.0f, 0.0f));
        cockpit->setTarget(busObject);
        engine.frames(2);

        const Vec3 ahead = busObject->forward();
        const Vec3 eye = seat->position();
        const float pastNose = glm::dot(eye - busObject->position(), ahead) - bus.length * 0.5f;
        EXPECT_GT(pastNose, 0.0f) << "the camera sits inside the bus";
        EXPECT_LT(eye.y, bus.height);
        EXPECT_GT(glm::dot(seat->forward(), ahead), 0.95f) << "not looking along the road";

        // Where the view's lower edge meets the ground, past the nose.
        const float halfView = glm::radians(seat->getComponent<Camera>()->fieldOfView * 0.5f);
        const float pitchDown = std::asin(-seat->forward().y);
        const float groundAhead = eye.y / std::tan(pitchDown + halfView) + pastNose;
        EXPECT_LT(groundAhead, 5.0f);
        EXPECT_GT(groundAhead, 1.0f);
    }
}

}  // namespace
}  // namespace owl
