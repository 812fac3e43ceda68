// The frame figures a desktop run prints: the share of frames the dynamic resolution drew below
// full size is counted over the same frames as the rates, and every figure has its own line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/FrameStats.h"

namespace owl {
namespace {

TEST(FrameStats, CountsTheShareOfReducedFramesAfterTheWarmUpAndPrintsEveryFigure) {
    FrameStats stats;
    // Reduced frames in the warm-up second (shaders compiling) count for nothing.
    stats.add(0.5, true, true);
    stats.add(0.5, true, true);
    EXPECT_DOUBLE_EQ(stats.reducedShare(), 0.0);
    for (int i = 0; i < 120; ++i) stats.add(1.0 / 60, true, i % 4 == 0);
    EXPECT_DOUBLE_EQ(stats.reducedShare(), 0.25);

    std::ostringstream out;
    stats.print(out, 142.25);
    const std::string text = out.str();
    for (const char* line :
         {"frames: 120\n", "render_fps: 60.0 fps\n", "frame_time_p99_ms: 16.7 ms\n",
          "half_size_share: 25.0 %\n", "resident_mb: 142.2 MB\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST(FrameStats, NoFramesCountedIsNoShare) {
    FrameStats stats;
    stats.add(0.5, true, true);
    EXPECT_DOUBLE_EQ(stats.reducedShare(), 0.0);
}

}  // namespace
}  // namespace owl
