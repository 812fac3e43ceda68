// Stopping the bus by code (the respawn, the parking at the finish) puts its gearbox back in
// first, so it does not clatter down through the gears at a standstill.
#include <gtest/gtest.h>

#include "support/OwlrouteRun.h"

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

}  // namespace
}  // namespace owl
