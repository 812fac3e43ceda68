// The bus on the raycast vehicle: acceleration, brakes, torque, the can-control flag, the
// automatic gearbox, wheels that see what came under them, and that a minute of driving
// replays to the bit.
#include <gtest/gtest.h>

#include <cstring>

#include "physics/DrivingInput.h"
#include "physics/PhysicsBody.h"
#include "support/PhysicsScene.h"

namespace owl {
namespace {

using test::PhysicsScene;

TEST(VehicleControllerTest, ThrottleReachesSpeedAndTheBrakeStopsTheBus) {
    PhysicsScene scene;
    scene.engine.seconds(1.0);  // settle on the suspension
    const float restHeight = scene.bus->position().y;
    EXPECT_NEAR(restHeight, 0.0f, 0.15f);

    scene.drive(1.0f, 0.0f, 12.0);
    EXPECT_GT(scene.vehicle->speedKmh(), 20.0f);
    EXPECT_EQ(scene.vehicle->direction(), 1);
    EXPECT_GT(scene.bus->position().z, 40.0f);

    // Held on, the brake would go on into reverse: time the stop itself.
    drivingInput(*scene.engine).brake = true;
    const double braking = scene.engine->time().gameTime();
    while (scene.vehicle->speedKmh() > 0.5f && scene.engine->time().gameTime() - braking < 10)
        scene.engine.frames(1);
    EXPECT_LT(scene.engine->time().gameTime() - braking, 2.5);
    drivingInput(*scene.engine) = DrivingInput{};
    scene.engine.seconds(2.0);
    EXPECT_LT(std::abs(scene.vehicle->speedKmh()), 0.5f);
    // Still upright and on the road.
    EXPECT_NEAR(scene.bus->position().y, restHeight, 0.15f);
    EXPECT_GT((scene.bus->rotation() * Vec3(0, 1, 0)).y, 0.99f);
}

TEST(VehicleControllerTest, AHigherTorqueReachesFiftySooner) {
    VehicleDefinition strong;
    strong.engineTorque = 650.0f;
    PhysicsScene weakBus, strongBus({}, strong);
    const double weak = weakBus.secondsTo(50.0f, 60.0);
    const double fast = strongBus.secondsTo(50.0f, 60.0);
    EXPECT_LT(weak, 60.0);
    EXPECT_LT(fast, weak * 0.8) << "400: " << weak << " s, 650: " << fast << " s";
}

TEST(VehicleControllerTest, WithoutControlThrottleDoesNothingAndTheBusRollsOn) {
    PhysicsScene scene;
    scene.engine.seconds(1.0);
    scene.vehicle->canControl = false;
    scene.drive(1.0f, 1.0f, 3.0);
    EXPECT_LT(std::abs(scene.vehicle->speedKmh()), 0.5f);

    scene.vehicle->canControl = true;
    scene.drive(1.0f, 0.0f, 6.0);
    const float before = scene.vehicle->speedKmh();
    scene.vehicle->canControl = false;
    scene.drive(0.0f, 0.0f, 0.0, /*brake=*/true);
    drivingInput(*scene.engine).brake = true;  // ignored: the bus coasts
    scene.engine.seconds(1.0);
    EXPECT_GT(scene.vehicle->speedKmh(), before * 0.8f);
}

TEST(VehicleControllerTest, BrakeHeldAtAStandstillEngagesReverseAndBacksUp) {
    PhysicsScene scene;
    scene.engine.seconds(1.0);
    EXPECT_EQ(scene.vehicle->direction(), 0);
    const float startZ = scene.bus->position().z;
    scene.drive(0.0f, 0.0f, 4.0, /*brake=*/true);
    EXPECT_EQ(scene.vehicle->direction(), -1);
    EXPECT_LT(scene.vehicle->speedKmh(), -2.0f);
    EXPECT_LT(scene.bus->position().z, startZ - 1.0f);
    EXPECT_TRUE(scene.vehicle->reversingSound->isPlaying());

    // Throttle brings it back into drive.
    scene.drive(1.0f, 0.0f, 4.0);
    EXPECT_EQ(scene.vehicle->direction(), 1);
    EXPECT_GT(scene.vehicle->speedKmh(), 2.0f);
    EXPECT_FALSE(scene.vehicle->reversingSound->isPlaying());
}

TEST(VehicleControllerTest, TeleportPlacesTheBusMovingTowardsThePoint) {
    PhysicsScene scene;
    scene.engine.seconds(0.5);
    scene.vehicle->teleport(Vec3(100, 0, 100), Vec3(100, 0, 200), 10.0f);
    EXPECT_NEAR(scene.bus->position().z, 100.0f, 1e-3f);
    scene.engine.frames(1);
    EXPECT_NEAR(scene.bus->position().x, 100.0f, 0.05f);
    EXPECT_GT(scene.bus->position().z, 100.1f);
    EXPECT_NEAR(scene.vehicle->speedKmh(), 36.0f, 2.0f);
}

// The wheels look for what is under them afresh every step: a slab slid in beneath the standing
// bus lifts it, and after a jump far across the world the wheels find the road there.
TEST(VehicleControllerTest, TheWheelsSeeWhatCameUnderThemSinceTheLastStep) {
    SceneObject* slab = nullptr;
    PhysicsScene scene([&](Engine& e) {
        slab = &test::addBox(e, "Slab", Vec3(500, 0.1f, 500), Vec3(6, 0.2f, 20));
    });
    scene.engine.seconds(1.0);
    const float restHeight = scene.bus->position().y;
    // The bus may have gone to sleep standing: woken, it settles on what is under it now.
    auto& body = *scene.bus->getComponent<PhysicsBody>();
    slab->setLocalPosition(Vec3(scene.bus->position().x, 0.1f, scene.bus->position().z));
    body.wakeUp();
    scene.engine.seconds(1.0);
    EXPECT_GT(scene.bus->position().y, restHeight + 0.1f);  // up on the 0.2 m slab

    scene.vehicle->teleport(Vec3(-300, 0.3f, 200), Vec3(-300, 0.3f, 300), 0.0f);
    body.wakeUp();
    scene.engine.seconds(1.0);
    EXPECT_NEAR(scene.bus->position().y, restHeight, 0.05f);
    EXPECT_NEAR(scene.bus->position().x, -300.0f, 0.5f);
}

// Positions after a minute of driving with turns, from two fresh worlds.
std::vector<Vec3> driveAMinute() {
    PhysicsScene scene([](Engine& e) {
        for (int i = 0; i < 20; ++i)
            test::addBox(e, "Fail" + std::to_string(i), Vec3(-40 + 8 * i, 1, 60 + 5 * (i % 4)),
                         Vec3(1, 2, 1))
                .setTag("Fail");
    });
    std::vector<Vec3> track;
    for (int second = 0; second < 60; ++second) {
        const float steer = second % 10 < 5 ? 0.4f : -0.6f;
        scene.drive(second % 7 == 6 ? -1.0f : 0.8f, steer, 1.0);
        track.push_back(scene.bus->position());
    }
    return track;
}

TEST(VehicleControllerTest, TheSameDrivingGivesBitIdenticalPositions) {
    const std::vector<Vec3> first = driveAMinute();
    const std::vector<Vec3> second = driveAMinute();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
    EXPECT_GT(glm::length(first.back() - first.front()), 20.0f);
}

}  // namespace
}  // namespace owl
