// The chase camera's framing: how much road it hides ahead of the bus's nose, at rest and at
// cruise, for each of the game's bus sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "core/SceneObject.h"
#include "core/Time.h"
#include "render/Camera.h"
#include "render/ChaseCamera.h"
#include "render/GroundSight.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

struct BusSize {
    const char* name;
    float length;
    float height;
};

// The shipped buses: the longest (articulated) and the tallest (double decker) are the hard ones.
constexpr BusSize kBuses[] = {
    {"City Runner", 12.0f, 3.0f}, {"Night Liner", 15.0f, 3.0f}, {"Owl Double", 12.5f, 4.3f}};

// Drives a bus-sized target straight ahead at `speedKmh` for a few seconds behind a framed
// chase camera, and measures the ground hidden past its nose.
float hiddenAheadAt(const BusSize& bus, float speedKmh) {
    test::TestEngine engine({{0, [&](Engine& e) {
                                  e.createObject("bus");
                                  SceneObject& camera = e.createObject("camera");
                                  camera.addComponent<Camera>();
                                  camera.addComponent<ChaseCamera>().frameBus(bus.length,
                                                                              bus.height);
                              }}});
    engine->startScene(0);
    engine.frames(1);
    SceneObject* busObject = engine->find("bus");
    ChaseCamera* chase = ChaseCamera::instance;
    chase->setTarget(busObject);
    const float speed = speedKmh / 3.6f;
    for (int i = 0; i < 240; ++i) {
        busObject->setLocalPosition(busObject->position() +
                                    Vec3(0, 0, speed * engine->time().deltaTime()));
        engine.frames(1);
    }
    GroundSight sight;
    sight.cameraPosition = chase->object().position();
    sight.cameraRotation = chase->object().rotation();
    sight.fieldOfView = chase->object().getComponent<Camera>()->fieldOfView;
    sight.noseTop = busObject->position() + Vec3(0, bus.height, bus.length * 0.5f);
    sight.ahead = Vec3(0, 0, 1);
    return sight.hiddenAhead();
}

TEST(ChaseCamera, TheRoadShowsWithinTenMetresOfTheNoseAtRestAndAtCruise) {
    for (const BusSize& bus : kBuses) {
        for (float speedKmh : {0.0f, 50.0f, 82.0f}) {
            const float hidden = hiddenAheadAt(bus, speedKmh);
            EXPECT_LE(hidden, 10.0f) << bus.name << " at " << speedKmh << " km/h";
            EXPECT_GE(hidden, 0.0f) << bus.name;
        }
    }
}

TEST(ChaseCamera, ComesInFrontOfABuildingBehindTheBusRatherThanIntoIt) {
    test::TestEngine engine({{0, [](Engine& e) {
                                  e.createObject("bus");
                                  SceneObject& camera = e.createObject("camera");
                                  auto& chase = camera.addComponent<ChaseCamera>();
                                  chase.frameBus(15.0f, 3.0f);
                                  // A tall block across the street, 10 m behind the bus.
                                  chase.solids.push_back({Vec3(-20, 0, -30), Vec3(20, 40, -10)});
                                  // And one beside the street, clear of the camera's path.
                                  chase.solids.push_back({Vec3(6, 0, -30), Vec3(20, 40, 30)});
                              }}});
    engine->startScene(0);
    engine.frames(1);
    ChaseCamera* chase = ChaseCamera::instance;
    chase->setTarget(engine->find("bus"));
    for (int frame = 0; frame < 2; ++frame) {
        const Vec3 at = chase->object().position();
        EXPECT_GE(at.z, -10.0f + chase->wallGap - 1e-3f) << "frame " << frame;
        EXPECT_GT(at.y, 1.8f);  // still above the bus's roof line, on the line from its top
        engine.frames(1);
    }
    // With the block gone the camera stands back at its full distance.
    chase->solids.clear();
    chase->setTarget(engine->find("bus"));
    EXPECT_NEAR(chase->object().position().z, -chase->distance, 1e-3f);
}

TEST(GroundSight, TheFurtherOfTheNoseAndTheViewsLowerEdgeHides) {
    GroundSight sight;
    sight.noseTop = Vec3(0, 3, 0);
    // Level view from 6 m up, 6 m behind: the nose hides 6 m past it, the lower edge less.
    sight.cameraPosition = Vec3(0, 6, -6);
    sight.cameraRotation = lookRotation(Vec3(0, 0, 1));
    EXPECT_NEAR(sight.hiddenAhead(), 6.0f, 1e-3f);
    // A view looking up never meets the ground in front.
    sight.cameraRotation = lookRotation(Vec3(0, 1, 0.2f), Vec3(0, 0, -1));
    EXPECT_TRUE(std::isinf(sight.hiddenAhead()));
    // Below the nose's top, the bus hides everything in front.
    sight.cameraPosition = Vec3(0, 2, -6);
    sight.cameraRotation = lookRotation(Vec3(0, 0, 1));
    EXPECT_TRUE(std::isinf(sight.hiddenAhead()));
}

}  // namespace
}  // namespace owl
