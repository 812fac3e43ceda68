// The HUD's readouts: the guidance line points the way, a passed checkpoint is announced and the
// guidance moves on, and a hit flashes the screen's edges.
#include <gtest/gtest.h>

#include <string>

#include "driving/DrivingHud.h"
#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::DrivingRun;

TEST(DrivingHudTest, GuidancePointsTheWayAndRoundsTheDistance) {
    struct Case {
        float toX, toZ;
        std::string expected;
    };
    // The bus heads along +z; +x is to its right.
    const Case cases[] = {
        {0, 120, "^  STOP  120 M"},  {3, 44, "^  STOP  40 M"},          {50, 20, ">>  STOP  50 M"},
        {-50, 20, "<<  STOP  50 M"}, {5, -80, "TURN BACK  STOP  80 M"}, {0, 0, "^  STOP  0 M"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrivingHud::guidanceLine("STOP", 0, 1, c.toX, c.toZ), c.expected)
            << c.toX << "," << c.toZ;
}

TEST(DrivingHudTest, APassedCheckpointIsAnnouncedAndTheGuidanceMovesOn) {
    const DrivingRun run("wait 11.5\nteleport checkpoint 0\nwait 3\nquit\n");
    const auto message = run.trace.of("text").where("object", "Canvas/topUI/checkpointMessage");
    ASSERT_EQ(message.count(), 1u);
    const std::string said = message.values("value")[0].get<std::string>();
    EXPECT_EQ(said.rfind("CHECKPOINT 1 OF ", 0), 0u) << said;
    const double passed = message.firstTime();
    const auto shown = run.trace.of("active").where("object", "Canvas/topUI/checkpointMessage");
    EXPECT_NEAR(shown.where("value", true).since(passed).firstTime(), passed, 1e-6);
    EXPECT_NEAR(shown.where("value", false).since(passed).firstTime(), passed + 2.0, 0.05);
    // Before the pass the guidance names the first checkpoint, after it no longer does.
    const auto guidance = run.trace.of("text").where("object", "Canvas/topUI/guidanceText");
    ASSERT_FALSE(guidance.below("t", passed).empty());
    ASSERT_FALSE(guidance.since(passed).empty());
    const auto before = guidance.below("t", passed).values("value");
    const auto after = guidance.since(passed).values("value");
    EXPECT_NE(before.back().get<std::string>().find("CHECKPOINT 1/"), std::string::npos);
    EXPECT_EQ(after.back().get<std::string>().find("CHECKPOINT 1/"), std::string::npos);
}

TEST(DrivingHudTest, AHitFlashesTheEdgesBriefly) {
    const DrivingRun run("wait 11.5\nteleport obstacle 0\nwait 2\nquit\n");
    const auto gauge = run.trace.of("text").where("object", "Canvas/topUI/hitsText").since(11.5);
    double hit = -1;
    for (std::size_t i = 0; i < gauge.count() && hit < 0; ++i)
        if (gauge.values("value")[i] != "100") hit = gauge.timeOf(i);
    ASSERT_GT(hit, 11.5);
    const auto flash = run.trace.of("color").where("object", "Canvas/hitFlash/left");
    ASSERT_EQ(flash.count(), 2u);
    EXPECT_NEAR(flash.timeOf(0), hit, 0.05);
    EXPECT_NEAR(flash.timeOf(1) - flash.timeOf(0), 0.35, 0.05);
}

}  // namespace
}  // namespace owl
