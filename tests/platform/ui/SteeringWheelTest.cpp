// The on-screen wheel is drawn turned by whatever steers the bus, and a touch on it wins.
#include <gtest/gtest.h>

#include "ui/SteeringWheel.h"

namespace owl {
namespace {

TEST(SteeringWheelTest, DrawnTurnedByTheKeysUntilATouchHoldsIt) {
    SteeringWheel wheel;
    wheel.follow(0.5f);
    EXPECT_FLOAT_EQ(wheel.shownAngle(), 0.5f * wheel.maxAngle);
    EXPECT_FLOAT_EQ(wheel.steer(), 0.0f);  // the keys' steering is not the wheel's input
    wheel.hold(-90.0f);
    EXPECT_FLOAT_EQ(wheel.shownAngle(), -90.0f);
    EXPECT_FLOAT_EQ(wheel.steer(), -90.0f / wheel.maxAngle);
}

}  // namespace
}  // namespace owl
