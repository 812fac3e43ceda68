// Bodies, drag, placement, and the contact callbacks: once per contact, once per trigger entry.
#include <gtest/gtest.h>

#include "physics/CapsuleCollider.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "support/PhysicsScene.h"

namespace owl {
namespace {

using test::addBox;
using test::ContactLog;
using test::PhysicsScene;

TEST(PhysicsWorldTest, ZeroingTheLinearVelocityLeavesTheSpin) {
    PhysicsScene scene;
    scene.engine.frames(2);
    auto* body = scene.bus->getComponent<PhysicsBody>();
    body->setAngularVelocity(Vec3(0, 2, 0));
    body->setLinearVelocity(Vec3(5, 0, 5));
    body->setLinearVelocity(Vec3(0.0f));
    EXPECT_EQ(body->angularVelocity(), Vec3(0, 2, 0));
    EXPECT_FALSE(body->isSleeping());
}

// Angular speed of a free spinning ball after one second.
float spinAfterOneSecond(float angularDrag) {
    SceneObject* ball = nullptr;
    test::TestEngine engine({{0, [&](Engine& e) {
                                  ball = &e.createObject("ball");
                                  ball->addComponent<SphereCollider>(0.5f);
                                  auto& body = ball->addComponent<PhysicsBody>();
                                  body.useGravity = false;
                                  body.angularDrag = angularDrag;
                              }}});
    PhysicsWorld::install(*engine);
    engine->startScene(0);
    ball->getComponent<PhysicsBody>()->setAngularVelocity(Vec3(0, 10, 0));
    engine.seconds(1.0);
    return glm::length(ball->getComponent<PhysicsBody>()->angularVelocity());
}

TEST(PhysicsWorldTest, AngularDragDampsEachStepByOneOverOnePlusStepTimesDrag) {
    const float strong = spinAfterOneSecond(1.6f);
    const float weak = spinAfterOneSecond(0.7f);
    EXPECT_LT(strong, weak);
    const double step = PhysicsWorld::kStep;
    EXPECT_NEAR(strong, 10.0 * std::pow(1.0 / (1.0 + step * 1.6), 60), 0.05);
    EXPECT_NEAR(weak, 10.0 * std::pow(1.0 / (1.0 + step * 0.7), 60), 0.05);
}

TEST(PhysicsWorldTest, PlacingABodyMovesItAtOnceAndSleepHoldsIt) {
    PhysicsScene scene;
    scene.engine.seconds(1.0);
    auto* body = scene.bus->getComponent<PhysicsBody>();
    body->setLinearVelocity(Vec3(0.0f));
    body->sleep();
    EXPECT_TRUE(body->isSleeping());
    scene.bus->place(Vec3(50, 0, -20), eulerDegrees(0, 90, 0));
    scene.engine.seconds(1.0);
    EXPECT_NEAR(scene.bus->position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(scene.bus->position().z, -20.0f, 1e-3f);
    body->wakeUp();
    scene.drive(1.0f, 0.0f, 3.0);
    EXPECT_GT(scene.bus->position().x, 52.0f);  // it faces +x now
}

TEST(PhysicsWorldTest, ABusDrivenIntoAnObstacleReportsOneCollision) {
    ContactLog* obstacle = nullptr;
    PhysicsScene scene([&](Engine& e) {
        SceneObject& box = addBox(e, "obstacle", Vec3(0, 1.5f, 40), Vec3(6, 3, 1));
        box.setTag("Fail");
        obstacle = &box.addComponent<ContactLog>();
    });
    auto& busLog = scene.bus->addComponent<ContactLog>();
    scene.drive(1.0f, 0.0f, 20.0);  // into the box and on pushing against it
    EXPECT_EQ(ContactLog::count(busLog.collisions, "Fail"), 1);
    EXPECT_EQ(ContactLog::count(obstacle->collisions, "Player"), 1);
    EXPECT_EQ(obstacle->collisions.size(), 1u);
    EXPECT_TRUE(scene.vehicle->crashSound->isPlaying());

    // Back off, separate, drive in again: a second contact.
    scene.drive(0.0f, 0.0f, 6.0, /*brake=*/true);
    scene.drive(1.0f, 0.0f, 8.0);
    EXPECT_EQ(ContactLog::count(busLog.collisions, "Fail"), 2);
}

TEST(PhysicsWorldTest, ATriggerReportsOneEntryPerPass) {
    ContactLog* gate = nullptr;
    PhysicsScene scene([&](Engine& e) {
        gate = &addBox(e, "gate", Vec3(0, 2, 30), Vec3(8, 4, 2), true).addComponent<ContactLog>();
    });
    scene.drive(1.0f, 0.0f, 15.0);
    EXPECT_GT(scene.bus->position().z, 50.0f);
    EXPECT_EQ(ContactLog::count(gate->triggers, "Player"), 1);
    EXPECT_EQ(ContactLog::count(gate->triggers, "Door"), 1);
    EXPECT_TRUE(gate->collisions.empty());
}

// A body moved by code far from the bus rests in the physics world; it must still meet the bus
// wherever the two come together, and never where it rested but has since walked away from.
TEST(PhysicsWorldTest, ABodyMovedByCodeRestsFarAwayAndMeetsTheBusWhereItIsNow) {
    SceneObject* walker = nullptr;
    PhysicsScene scene([&](Engine& e) {
        walker = &addBox(e, "walker", Vec3(300, 1, 40), Vec3(2, 2, 2));
        walker->setTag("Walker");
        walker->addComponent<PhysicsBody>().type = BodyType::Kinematic;
    });
    const auto& body = *walker->getComponent<PhysicsBody>();
    auto& busLog = scene.bus->addComponent<ContactLog>();
    scene.engine.seconds(0.5);
    EXPECT_TRUE(scene.world().sleeping(body));

    // Its rest is where it stood: the bus placed there and driven through meets nothing.
    walker->setWorldPose(Vec3(-300, 1, 40), kIdentityRotation);
    scene.bus->place(Vec3(300, 0, 22), kIdentityRotation);
    scene.drive(1.0f, 0.0f, 10.0);
    EXPECT_GT(scene.bus->position().z, 45.0f);
    EXPECT_TRUE(busLog.collisions.empty());

    // Walked by code into the bus's way, it wakes in time to be hit.
    scene.bus->place(Vec3(0, 0, 0), kIdentityRotation);
    scene.engine.seconds(0.5);
    walker->setWorldPose(Vec3(0, 1, 40), kIdentityRotation);
    scene.drive(1.0f, 0.0f, 12.0);
    EXPECT_FALSE(scene.world().sleeping(body));
    EXPECT_EQ(ContactLog::count(busLog.collisions, "Walker"), 1);
}

TEST(PhysicsWorldTest, AWalkingPassengersTriggerMeetsTheDoorOnceAndSkipsTheDestroyed) {
    SceneObject* walker = nullptr;
    PhysicsScene scene([&](Engine& e) {
        // A passenger with a trigger and no body, walked by code towards the door.
        walker = &e.createObject("walker");
        walker->setTag("Passenger");
        walker->setLocalPosition(Vec3(6, 1, 4.6f));
        walker->addComponent<CapsuleCollider>(0.3f, 1.8f, true);
    });
    auto& walkerLog = walker->addComponent<ContactLog>();
    auto& doorLog = scene.bus->childNamed("Door")->addComponent<ContactLog>();
    scene.engine.seconds(0.5);
    for (int i = 0; i < 200; ++i) {
        walker->setWorldPose(walker->position() - Vec3(0.02f, 0, 0), kIdentityRotation);
        scene.engine.frames(1);
    }
    EXPECT_EQ(walkerLog.triggers, std::vector<std::string>{"Door"});
    EXPECT_EQ(doorLog.triggers, std::vector<std::string>{"Passenger"});

    // A passenger destroyed in the frame its contact is found hears nothing.
    walker->setWorldPose(Vec3(6, 1, 4.6f), kIdentityRotation);
    scene.engine.frames(20);
    walker->setWorldPose(Vec3(1.8f, 1, 4.6f), kIdentityRotation);
    scene.engine->destroy(*walker);
    scene.engine.frames(3);
    EXPECT_EQ(doorLog.triggers.size(), 1u);
}

}  // namespace
}  // namespace owl
