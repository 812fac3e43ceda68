// The dynamic resolution halves the scene when frames are slow and goes back to full size only
// when half size leaves room for four times the pixels.
#include <gtest/gtest.h>

#include "app/RenderScale.h"

namespace owl {
namespace {

void feed(RenderScale& scale, double frame, int windows) {
    for (int i = 0; i < windows * RenderScale::kWindowFrames; ++i) scale.add(frame);
}

const double kRoomy = RenderScale::kTargetFrame * RenderScale::kRoomToGrow * 0.9;

TEST(RenderScale, HalvesWhenSlowAndReturnsToFullSizeOnlyWithRoomAfterAHold) {
    RenderScale scale;
    feed(scale, 1.0 / 60, 10);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    feed(scale, 1.0 / 30, 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);  // straight to half size
    feed(scale, 1.0 / 20, 5);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);  // nothing lower
    // Keeping up at half size is no reason to quadruple the pixels.
    feed(scale, 1.0 / 60, 3 * RenderScale::kHoldWindows);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    feed(scale, kRoomy, RenderScale::kCalmWindows - 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);  // a few roomy windows are not enough
    feed(scale, kRoomy, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, WaitsOutItsHoldAfterAStepDownAndNeedsRoomyWindowsInARow) {
    RenderScale scale;
    feed(scale, 1.0 / 30, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    feed(scale, kRoomy, RenderScale::kHoldWindows - 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    feed(scale, kRoomy, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    feed(scale, 1.0 / 40, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    // A busy window in between starts the count again.
    feed(scale, kRoomy, RenderScale::kHoldWindows - 1);
    feed(scale, 1.0 / 60, 1);
    feed(scale, kRoomy, RenderScale::kCalmWindows - 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    feed(scale, kRoomy, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, OneHitchNeitherHalvesThePictureNorCountsAsRoomToSpare) {
    RenderScale scale;
    // A window of quick frames with one very long one (a scene load) keeps full size.
    for (int i = 0; i < RenderScale::kWindowFrames - 1; ++i) scale.add(1.0 / 60);
    scale.add(0.1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    feed(scale, 1.0 / 30, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    // At half size, roomy windows with a hitch in each never step back up.
    for (int w = 0; w < 3 * RenderScale::kHoldWindows; ++w) {
        for (int i = 0; i < RenderScale::kWindowFrames - 1; ++i) scale.add(kRoomy * 0.5);
        scale.add(0.1);
    }
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
}

}  // namespace
}  // namespace owl
