// The player's input handed on: devices write the driving input only while used, so a script's
// or the autopilot's driving survives an idle keyboard; the horn fires on press and let go; a
// binding goes with its owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/DrivingInput.h"
#include "physics/PlayerActions.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

TEST(PlayerActionsTest, DevicesDriveOnlyWhileUsedAndOnceWhenLetGo) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    PlayerActions& actions = *PlayerActions::of(*engine);
    DrivingInput& driving = drivingInput(*engine);
    driving.throttle = 0.5f;  // as the autopilot or a script's `drive` leaves it

    actions.deliver({}, *engine);
    EXPECT_FLOAT_EQ(driving.throttle, 0.5f) << "an idle device overwrote the driving";

    actions.deliver({.throttle = 2.0f, .brake = 1.0f, .steer = -3.0f}, *engine);
    EXPECT_FLOAT_EQ(driving.throttle, 1.0f);
    EXPECT_FLOAT_EQ(driving.steer, -1.0f);
    EXPECT_TRUE(driving.brake);

    actions.deliver({}, *engine);  // let go: written once
    EXPECT_FLOAT_EQ(driving.throttle, 0.0f);
    EXPECT_FALSE(driving.brake);
    driving.steer = 0.25f;
    actions.deliver({}, *engine);
    EXPECT_FLOAT_EQ(driving.steer, 0.25f);
}

TEST(PlayerActionsTest, ActionsFireTheirBindingsAndTheHornOnPressAndRelease) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    PlayerActions& actions = *PlayerActions::of(*engine);
    std::vector<std::string> fired;
    const int owner = 0, other = 0;
    actions.bind(PlayerAction::Pause, &owner, [&] { fired.push_back("pause"); });
    actions.bind(PlayerAction::Respawn, &other, [&] { fired.push_back("respawn"); });
    actions.bind(PlayerAction::HornPress, &owner, [&] { fired.push_back("horn on"); });
    actions.bind(PlayerAction::HornRelease, &owner, [&] { fired.push_back("horn off"); });

    for (const PlayerInput& input :
         {PlayerInput{.horn = true, .pause = true}, PlayerInput{.horn = true},
          PlayerInput{.respawn = true}, PlayerInput{}})
        actions.deliver(input, *engine);
    EXPECT_EQ(fired, (std::vector<std::string>{"pause", "horn on", "respawn", "horn off"}));

    fired.clear();
    actions.unbind(&owner);
    actions.deliver({.horn = true, .pause = true, .respawn = true}, *engine);
    EXPECT_EQ(fired, std::vector<std::string>{"respawn"});
}

}  // namespace
}  // namespace owl
