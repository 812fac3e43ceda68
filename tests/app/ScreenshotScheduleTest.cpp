// When --screenshots takes its pictures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/FrameStats.h"
#include "app/ScreenshotSchedule.h"
#include "support/TestEngine.h"
#include "ui/Animator.h"

namespace owl {
namespace {

TEST(ScreenshotSchedule, ShootsAfterSceneLoadsPanelsAndEveryFiveSeconds) {
    test::TestEngine engine(
        {{0, [](Engine& e) { e.createObject("panel").addComponent<Animator>(); }},
         {1, [](Engine& e) { e.createObject("other"); }}});
    engine->startScene(0);
    ScreenshotSchedule schedule;
    std::vector<std::string> names;
    // The schedule is asked after every single frame, as it reports what is due at that moment;
    // the names pile up across the calls to run.
    auto run = [&](double seconds) {
        const double end = engine->time().gameTime() + seconds;
        while (engine->time().gameTime() < end) {
            engine->frame();
            for (auto& n : schedule.due(*engine)) names.push_back(n);
        }
    };
    run(1.0);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find("scene0"), std::string::npos);

    // Starting the "Menu On" state is what makes the panel's picture due; the name holds the
    // object's name after "panel-".
    engine->find("panel")->getComponent<Animator>()->play("Menu On");
    run(1.0);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[1].find("panel-panel"), std::string::npos);

    engine->loadScene(1);
    // 1 + 1 + 3.5 s makes 5.5 s of game time, which passes the 5 s mark once. The number in front
    // of a name runs on across scenes and kinds of picture, hence 0004 for the timed one.
    run(3.5);  // past 5 s: the scene load and one timed picture
    ASSERT_EQ(names.size(), 4u);
    EXPECT_NE(names[2].find("scene1"), std::string::npos);
    EXPECT_NE(names[3].find("timed"), std::string::npos);
    EXPECT_EQ(names[0].substr(0, 5), "0001-");
    EXPECT_EQ(names[3].substr(0, 5), "0004-");
}

// Each measured second has one frame of 40 ms and 49 that share the other 960 ms, so 50 frames a
// second. The slow frames are 3 of 150, or 2 percent, which is enough for the 99th percentile to
// land on 40 ms and not on the usual 19.6 ms.
TEST(FrameStats, MedianOfPerSecondRatesAndNinetyNinthPercentile) {
    FrameStats stats;
    for (int i = 0; i < 60; ++i) stats.add(1.0 / 60);  // warm-up second, left out
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 50; ++i) stats.add(i == 0 ? 0.04 : 0.96 / 49);
    EXPECT_NEAR(stats.medianFps(), 50.0, 0.5);
    EXPECT_NEAR(stats.p99Milliseconds(), 40.0, 1e-6);
}

TEST(FrameStats, CountsThePicturesDrawnAfterTheWarmUpAndPrintsTheFirstOnesTime) {
    FrameStats stats;
    stats.setFirstPicture(180.5);
    // Four frames of 0.25 s fill the warm-up second exactly. They are marked as drawn, so counting
    // them by mistake would give 8 pictures instead of 4.
    for (int i = 0; i < 4; ++i) stats.add(0.25, true);  // the warm-up second, left out
    // Frames 0, 30, 60 and 90 are drawn: 4 pictures in 120 frames.
    for (int i = 0; i < 120; ++i) stats.add(1.0 / 60, i % 30 == 0);
    EXPECT_EQ(stats.frames(), 120u);
    EXPECT_EQ(stats.framesDrawn(), 4u);
    std::ostringstream printed;
    stats.print(printed, 150);
    // The line breaks in the searched text pin the whole line, so a longer number or another label
    // ending the same way does not match.
    EXPECT_NE(printed.str().find("\nframes_drawn: 4\n"), std::string::npos) << printed.str();
    EXPECT_NE(printed.str().find("\nstartup_first_frame_ms: 180.5 ms\n"), std::string::npos)
        << printed.str();
}

}  // namespace
}  // namespace owl
