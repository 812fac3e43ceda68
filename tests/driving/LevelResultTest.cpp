// The win and fail panels say how the drive went.
#include <gtest/gtest.h>

#include <string>

#include "driving/LevelResult.h"
#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::DrivingRun;

TEST(LevelResultTest, TheLineGivesTheTimeAndTheHitsAndWhyALevelFailed) {
    // 75.4 s rounds down to 1:15 and 9.6 s below rounds up to 0:10, so seconds go to the nearest
    // whole one and keep two digits.
    EXPECT_EQ(LevelResult::resultLine(false, 75.4f, 1, 5), "TIME  1:15      HITS  1 OF 5");
    EXPECT_EQ(LevelResult::resultLine(false, 9.6f, 0, 3), "TIME  0:10      HITS  0 OF 3");
    // A failed drive with its hits used up, 3 of 3, puts the reason in front of the same line.
    EXPECT_EQ(LevelResult::resultLine(true, 600.0f, 3, 3),
              "THE HITS RAN OUT      TIME  10:00      HITS  3 OF 3");
}

TEST(LevelResultTest, PassengersCarriedFollowWhatTheStopDoesOnThatLevel) {
    struct Case {
        bool failed;
        int level, waiting, carried;
    };
    // Levels 0 and 3 carry whoever waits, 1 and 13 carry two even when nobody waits, 2 and 14
    // carry none. A failed level carries none, nor does 15, though it too is a multiple of three.
    const Case cases[] = {
        {false, 0, 3, 3}, {false, 3, 5, 5},  {false, 1, 3, 2}, {false, 13, 0, 2},
        {false, 2, 3, 0}, {false, 14, 4, 0}, {true, 0, 3, 0},  {false, 15, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelResult::passengersCarried(c.failed, c.level, c.waiting), c.carried)
            << c.failed << " " << c.level;
    EXPECT_EQ(LevelResult::passengersLine(3), "PASSENGERS  3");
}

TEST(LevelResultTest, TheWinPanelShowsTheResultWhenItOpens) {
    // The second wait has to outlast the win cinematic, or the run quits before the panel opens.
    const DrivingRun run("wait 11.5\nteleport finish\nwait 12\nquit\n");
    const auto result = run.trace.of("text").where("object", "Canvas/winMenu/resultText");
    ASSERT_EQ(result.count(), 1u);
    const std::string line = result.values("value")[0].get<std::string>();
    // Searching back from position 0 matches only at the start; the whole run waits 23.5 s, so the
    // minutes stay 0.
    EXPECT_EQ(line.rfind("TIME  0:", 0), 0u) << line;
    EXPECT_NE(line.find("HITS  0 OF "), std::string::npos) << line;
    // The three riders waiting at the first level's stop board.
    EXPECT_NE(line.find("\nPASSENGERS  3"), std::string::npos) << line;
    const double shown =
        run.trace.of("active").where("object", "Canvas/winMenu").where("value", true).firstTime();
    EXPECT_NEAR(result.firstTime(), shown, 0.05);
}

}  // namespace
}  // namespace owl
