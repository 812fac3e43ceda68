// The hint line under the keys names the keys the player bound, letters before arrows.
#include <gtest/gtest.h>

#include <string>

#include "scenes/KeyHints.h"

namespace owl {
namespace {

TEST(KeyHintsTest, TheLineNamesTheBoundKeys) {
    EXPECT_EQ(keyHintsText(KeyBindings::defaults()),
              "W / S  GAS, BRAKE     A / D  STEER     SPACE  BRAKE     H  HORN     P  PAUSE     "
              "R  RESET     C  VIEW     PAD  STICK, TRIGGERS, A");

    struct Case {
        BoundAction action;
        std::vector<std::string> keys;
        std::string expectedStart;
    };
    // Each row changes the throttle alone, so S stays from the default brake binding. K wins over
    // Up although it is listed second, and an action with no key shows a dash.
    for (const Case& c : {Case{BoundAction::Throttle, {"I"}, "I / S  GAS"},
                          Case{BoundAction::Throttle, {"Up"}, "UP / S  GAS"},
                          Case{BoundAction::Throttle, {"Up", "K"}, "K / S  GAS"},
                          Case{BoundAction::Throttle, {}, "- / S  GAS"}}) {
        // Fresh bindings for each row keep one row's keys out of the next.
        KeyBindings bindings;
        bindings.of(c.action) = c.keys;
        EXPECT_TRUE(keyHintsText(bindings).starts_with(c.expectedStart)) << keyHintsText(bindings);
    }
    KeyBindings shifted;
    shifted.of(BoundAction::Handbrake) = {"Left Shift"};
    // The handbrake stands in the middle of the line, so the text is searched for.
    EXPECT_NE(keyHintsText(shifted).find("LEFT SHIFT  BRAKE"), std::string::npos);
}

}  // namespace
}  // namespace owl
