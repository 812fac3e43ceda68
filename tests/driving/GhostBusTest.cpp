#include <gtest/gtest.h>

#include <numbers>

#include "driving/GhostBus.h"

namespace owl {
namespace {

TEST(GhostBus, ReadoutSaysAheadBehindOrLevel) {
    EXPECT_EQ(GhostBus::readoutLine(1.26f), "1.3 S BEHIND YOUR BEST");
    EXPECT_EQ(GhostBus::readoutLine(-0.84f), "0.8 S AHEAD OF YOUR BEST");
    EXPECT_EQ(GhostBus::readoutLine(0.01f), "LEVEL WITH YOUR BEST");
}

TEST(GhostBus, DrivesThePathAtItsOwnPaceAndTurnsTheShortWay) {
    const float pi = std::numbers::pi_v<float>;
    GhostPath path;
    path.perSecond = 10;
    path.poses = {{0, 0, 0, pi - 0.1f}, {1, 0, 2, -pi + 0.1f}};
    const GhostPath::Pose half = GhostBus::poseAt(path, 0.05f);
    EXPECT_NEAR(half.x, 0.5f, 1e-5f);
    EXPECT_NEAR(half.z, 1.0f, 1e-5f);
    // Through the back, not all the way round.
    EXPECT_NEAR(std::abs(half.yaw), pi, 1e-4f);
    // Before the start and past the end it waits at the ends.
    EXPECT_EQ(GhostBus::poseAt(path, -1.0f).x, 0.0f);
    EXPECT_EQ(GhostBus::poseAt(path, 9.0f).x, 1.0f);
}

}  // namespace
}  // namespace owl
