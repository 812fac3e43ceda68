// Stopping the bus by code (the respawn, the parking at the finish) puts its gearbox back in
// first, so it does not clatter down through the gears at a standstill.
#include <gtest/gtest.h>

#include "core/SceneObject.h"
#include "driving/Bus.h"
#include "driving/GameplayManager.h"
#include "render/HitSparks.h"
#include "shell/GameTags.h"
#include "support/OwlrouteRun.h"
#include "support/ShippedGame.h"

namespace owl {
namespace {

using test::DrivingRun;

TEST(BusTest, NoGearShiftAfterTheBusIsRespawnedOrParked) {
    const DrivingRun run(
        "wait 11.5\nteleport checkpoint 0\ndrive 1 0 5\nclick RespawnBus\nwait 2\ndrive 1 0 "
        "5\nteleport finish\nwait 4\nquit\n");
    const auto shifts =
        run.trace.of("sound").where("object", "Bus0/gearShiftSound").where("op", "play");
    const double press = run.trace.of("active")
                             .where("object", "Canvas/blackOverlay")
                             .where("value", true)
                             .firstTime();
    const double entry =
        run.trace.of("pref").where("key", "Level0Finished").where("value", 1).firstTime();
    ASSERT_GT(press, 15.0);
    ASSERT_GT(entry, press + 6.0);
    // Both times the bus was in a higher gear when it was stopped.
    EXPECT_FALSE(shifts.below("t", press).empty());
    EXPECT_FALSE(shifts.since(press + 2.0).below("t", entry).empty());
    EXPECT_TRUE(shifts.since(press).below("t", press + 2.0).empty());
    EXPECT_TRUE(shifts.since(entry).empty());
}

// A knock against an obstacle throws sparks from the bus's side nearest to it, and only a knock
// that costs a hit: a bump into something else throws none.
TEST(BusTest, AnObstacleHitThrowsSparksFromTheBusTowardsIt) {
    auto engine = test::makeShippedGame();
    engine->startScene(2);
    for (int i = 0; i < 12 * 60; ++i) engine->frame();
    ASSERT_TRUE(Bus::instance && GameplayManager::instance);
    SceneObject& bus = Bus::instance->object();
    auto* sparks = bus.getComponent<HitSparks>();
    SceneObject* obstacle = engine->findByTag(tag::kFail);
    ASSERT_TRUE(sparks && obstacle);
    (void)sparks->takeStrikes();
    SceneObject& kerb = engine->createObject("kerb");
    Bus::instance->onCollision(kerb);
    EXPECT_TRUE(sparks->takeStrikes().empty());
    Bus::instance->onCollision(*obstacle);
    const auto strikes = sparks->takeStrikes();
    ASSERT_EQ(strikes.size(), 1u);
    // On the bus's footprint, on the side facing the obstacle.
    const Vec3 local = glm::inverse(bus.rotation()) * (strikes[0].at - bus.position());
    EXPECT_LE(std::abs(local.x), sparks->halfExtents.x + 1e-3f);
    EXPECT_LE(std::abs(local.z), sparks->halfExtents.z + 1e-3f);
    EXPECT_GT(glm::dot(strikes[0].away, obstacle->position() - bus.position()), 0.0f);
}

}  // namespace
}  // namespace owl
