// A car of the traffic waits for the bus only when some of the bus stands in its own lane ahead:
// a bus nose-on in that lane, or crossing it, stops the car; a bus passing in the other lane of
// the street does not, so oncoming traffic flows past the player. Movers take their steps in
// the scene's order, so what one sees of another does not hang on which started first.
#include <gtest/gtest.h>

#include <cmath>

#include "core/SceneObject.h"
#include "driving/Bus.h"
#include "driving/PathMover.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// A car driving north along x = 0 from the origin at `speed`, looking 9 m ahead.
PathMover& addCar(Engine& engine, const char* name, float speed) {
    SceneObject& car = engine.createObject(name);
    auto& drive = car.addComponent<PathMover>();
    drive.path = {Vec3(0, 0, 0), Vec3(0, 0, 400)};
    drive.speed = speed;
    drive.yieldDistance = 9.0f;
    return drive;
}

// Metres a car driving north along x = 0 at 8 m/s covers in one second with the bus standing
// at `bus` facing `busYaw` degrees.
float carTravel(const Vec3& bus, float busYaw) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    engine->startScene(0);
    SceneObject& player = engine->createObject("bus");
    player.setLocalPosition(bus);
    player.setLocalRotation(eulerDegrees(0, busYaw, 0));
    player.addComponent<Bus>();
    SceneObject& car = addCar(*engine, "car", 8.0f).object();
    engine->frame();
    const float from = car.position().z;
    for (int i = 0; i < 60; ++i) engine->frame();
    return car.position().z - from;
}

TEST(PathMoverTest, ACarWaitsForTheBusInItsLaneAndNotForOnePassingInTheOther) {
    struct Case {
        const char* what;
        Vec3 bus;
        float yaw;
        bool waits;
    };
    for (const Case& c : {
             Case{"the bus nose-on in the car's lane", {0, 0, 14}, 180, true},
             Case{"the bus across the lane, its middle 6 m aside", {6, 0, 9}, 90, true},
             Case{"the bus oncoming in the other lane, 7 m across", {-7, 0, 12}, 180, false},
             Case{"the bus behind the car", {0, 0, -12}, 0, false},
             Case{"the bus far ahead", {0, 0, 60}, 180, false},
         }) {
        SCOPED_TRACE(c.what);
        const float travelled = carTravel(c.bus, c.yaw);
        if (c.waits)
            EXPECT_LT(travelled, 0.5f);
        else
            EXPECT_GT(travelled, 7.0f);
    }
}

// A car far from the bus looks at it again only once either could have closed the distance:
// a bus that jumps from far away into the car's lane stops it on the very next frame, and one
// driven up to it by frames of a few metres stops it as soon as it is in the lane ahead.
TEST(PathMoverTest, ACarStopsForTheBusTheFrameItComesIntoTheLaneHoweverItCame) {
    for (const float busStep : {0.0f, 0.5f}) {
        SCOPED_TRACE(busStep == 0.0f ? "the bus jumps" : "the bus drives up");
        test::TestEngine engine({{0, [](Engine&) {}}});
        engine->startScene(0);
        SceneObject& player = engine->createObject("bus");
        player.setLocalPosition(Vec3(0, 0, 300));
        player.setLocalRotation(eulerDegrees(0, 180, 0));
        player.addComponent<Bus>();
        PathMover& drive = addCar(*engine, "car", 8.0f);
        for (int i = 0; i < 60; ++i) engine->frame();
        int frames = 0;
        while (frames++ < 60 * 60) {
            // Ahead of the car by less than its look plus the bus's half length: in the way.
            const float gap = player.position().z - drive.at().z;
            if (busStep == 0.0f || gap < 15.0f) {
                player.setLocalPosition(drive.at() + Vec3(0, 0, 14));
                break;
            }
            player.setLocalPosition(player.position() - Vec3(0, 0, busStep));
            engine->frame();
        }
        const float before = drive.at().z;
        engine->frame();
        EXPECT_EQ(drive.at().z, before);
    }
}

// A car driving north at 3 m/s meets a walker, then a car, crossing its way from the west: on
// every frame that one of them stands in its lane ahead, the car stays where it is, however
// far away the crosser started and however fast it comes.
TEST(PathMoverTest, ACarWaitsOnEveryFrameSomethingCrossesItsLaneAhead) {
    for (const float crossing : {1.4f, 12.0f}) {
        SCOPED_TRACE(crossing);
        test::TestEngine engine({{0, [](Engine&) {}}});
        engine->startScene(0);
        PathMover& drive = addCar(*engine, "car", 3.0f);
        SceneObject& crosser = engine->createObject("crosser");
        auto& cross = crosser.addComponent<PathMover>();
        // It reaches the lane when the car is about 5 m short of the crossing.
        const float start = 2.0f + crossing * (40.0f - 5.0f) / 3.0f;
        cross.path = {Vec3(-start, 0, 40), Vec3(400, 0, 40)};
        cross.speed = crossing;
        engine->frame();
        int framesInTheWay = 0;
        for (int frame = 0; frame < 60 * 30; ++frame) {
            const Vec3 offset = cross.at() - drive.at();
            const bool inTheWay = offset.z > 0.0f && offset.z < 9.0f && std::abs(offset.x) < 2.0f;
            const float before = drive.at().z;
            engine->frame();
            if (!inTheWay) continue;
            ++framesInTheWay;
            ASSERT_EQ(drive.at().z, before) << "frame " << frame;
        }
        EXPECT_GT(framesInTheWay, 0);
        EXPECT_GT(drive.at().z, 45.0f);  // and it drove on once the way was clear
    }
}

// Without a window a walker far from everything it could meet is not placed every frame, but
// near a body it always is, so the body meets it where it walks: a crate in its way is knocked.
TEST(PathMoverTest, AWalkerIsWhereItWalksWheneverItIsNearSomethingItCouldMeet) {
    test::TestEngine engine({{0, [](Engine&) {}}}, {}, false);
    PhysicsWorld::install(*engine);
    engine->startScene(0);
    SceneObject& crate = engine->createObject("crate");
    crate.setLocalPosition(Vec3(0, 1, 0));
    auto& body = crate.addComponent<PhysicsBody>();
    body.useGravity = false;
    crate.addComponent<BoxCollider>(Vec3(1.0f));
    SceneObject& walker = engine->createObject("walker");
    auto& walk = walker.addComponent<PathMover>();
    walk.path = {Vec3(0, 0, 300), Vec3(0, 0, -300)};
    walk.speed = 30.0f;
    walker.addComponent<PhysicsBody>().type = BodyType::Kinematic;
    walker.addComponent<CapsuleCollider>(0.35f, 1.8f).centre = Vec3(0.0f, 0.9f, 0.0f);
    int framesLeftBehind = 0;
    for (int frame = 0; frame < 60 * 18; ++frame) {
        engine->frame();
        const bool placed = walker.position() == walk.at();
        if (glm::distance(walk.at(), crate.position()) < 45.0f)
            ASSERT_TRUE(placed) << "frame " << frame;
        else if (!placed)
            ++framesLeftBehind;
    }
    EXPECT_GT(framesLeftBehind, 100);
    EXPECT_GT(glm::length(body.linearVelocity()), 1.0f);
}

// Two cars on one lane, the second 8.95 m behind the first and looking 9 m ahead: it drives on
// in a frame only if the first moved away before it looked, that is, if the first comes before
// it in the scene. The first is switched on a frame late, so it starts after the second.
TEST(PathMoverTest, MoversStepInTheSceneOrderWhateverOrderTheyStartIn) {
    for (const bool leaderFirstInScene : {true, false}) {
        SCOPED_TRACE(leaderFirstInScene ? "the leader first in the scene" : "the leader last");
        test::TestEngine engine({{0, [](Engine&) {}}});
        engine->startScene(0);
        PathMover* leader = leaderFirstInScene ? &addCar(*engine, "leader", 8.0f) : nullptr;
        PathMover& follower = addCar(*engine, "follower", 8.0f);
        if (!leader) leader = &addCar(*engine, "leader", 8.0f);
        leader->object().setActive(false);
        engine->frame();
        const float before = follower.at().z;
        leader->startAt = before + 8.95f;
        leader->object().setActive(true);
        engine->frame();
        EXPECT_GT(leader->at().z, before + 9.0f);
        if (leaderFirstInScene)
            EXPECT_GT(follower.at().z, before);
        else
            EXPECT_EQ(follower.at().z, before);
    }
}

}  // namespace
}  // namespace owl
