// The dynamic resolution halves the scene when frames are slow and goes back to full size only
// when half size leaves room for four times the pixels.
#include "app/RenderScale.h"

#include <gtest/gtest.h>

namespace owl {
namespace {

void feed(RenderScale& scale, double frame, int windows) {
    for (int i = 0; i < windows * RenderScale::kWindowFrames; ++i) scale.add(frame);
}

TEST(RenderScale, HalvesWhenSlowAndReturnsToFullSizeOnlyWithRoomAfterAHold) {
    RenderScale scale;
    feed(scale, 1.0 / 60, 10);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    feed(scale, 1.0 / 30, 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);  // straight to half size
    feed(scale, 1.0 / 20, 5);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);  // nothing lower
    // Keeping up at half size is no reason to quadruple the pixels.
    feed(scale, 1.0 / 60, 100);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    const double roomy = RenderScale::kTargetFrame * RenderScale::kRoomToGrow * 0.9;
    feed(scale, roomy, 3);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);  // a few roomy windows are not enough
    feed(scale, roomy, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, WaitsOutItsHoldAfterAStepDownAndNeedsRoomyWindowsInARow) {
    const double roomy = RenderScale::kTargetFrame * RenderScale::kRoomToGrow * 0.9;
    RenderScale scale;
    feed(scale, 1.0 / 30, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    feed(scale, roomy, 19);  // the hold lasts 20 windows
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    feed(scale, roomy, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    feed(scale, 1.0 / 40, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    // A busy window in between starts the count again.
    feed(scale, roomy, 19);
    feed(scale, 1.0 / 60, 1);
    feed(scale, roomy, 3);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    feed(scale, roomy, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

}  // namespace
}  // namespace owl
