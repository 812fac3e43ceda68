// The dynamic resolution halves the scene when frames are slow and goes back to full size when
// half size leaves room for four times the pixels, or when a try at full size keeps up.
#include <gtest/gtest.h>

#include <algorithm>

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
    // Keeping up at half size is no reason to quadruple the pixels, short of a try.
    feed(scale, 1.0 / 60, RenderScale::kFirstTryWindows - 20);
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
    // At half size, roomy windows with a hitch in each never step back up, short of a try.
    for (int w = 0; w < RenderScale::kFirstTryWindows - 1; ++w) {
        for (int i = 0; i < RenderScale::kWindowFrames - 1; ++i) scale.add(kRoomy * 0.5);
        scale.add(0.1);
    }
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
}

// A scene whose frames take `halfSize` at half size and four times that at full size (the
// pixels), but never less than the display's period (vsync).
void playFrame(RenderScale& scale, double halfSize) {
    const double drawn = scale.scale() < 1.0f ? halfSize : 4.0 * halfSize;
    scale.add(std::max(drawn, RenderScale::kTargetFrame));
}

void play(RenderScale& scale, double halfSize, int windows) {
    for (int i = 0; i < windows * RenderScale::kWindowFrames; ++i) playFrame(scale, halfSize);
}

TEST(RenderScale, UnderVsyncTriesFullSizeAgainAndStaysWhileItKeepsUp) {
    RenderScale scale;
    // A slow spell (a busy junction) halves the picture.
    feed(scale, 1.0 / 30, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    // Then full size would keep up, but vsync holds half size at the display's period: never
    // roomy, so only a try brings full size back.
    play(scale, 0.003, RenderScale::kFirstTryWindows - 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    play(scale, 0.003, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    // The try's first frame is slow (the bigger target is made), the rest keep up.
    scale.add(0.05);
    play(scale, 0.003, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    play(scale, 0.003, 10 * RenderScale::kFirstTryWindows);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

// Frames of such a scene until the scale changes.
int framesUntilChange(RenderScale& scale, double halfSize) {
    const float start = scale.scale();
    int frames = 0;
    while (scale.scale() == start && frames < 100 * RenderScale::kLongestTryWindows) {
        playFrame(scale, halfSize);
        ++frames;
    }
    return frames;
}

TEST(RenderScale, ATryThatDoesNotKeepUpEndsOnItsFirstFramesAndWaitsTwiceAsLongBeforeTheNext) {
    RenderScale scale;
    feed(scale, 1.0 / 30, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    // Full size is too slow here (40 ms a frame): each try lasts its first frames, and the
    // waits between them double up to the longest.
    int wait = RenderScale::kFirstTryWindows;
    for (int tries = 0; tries < 6; ++tries) {
        EXPECT_EQ(framesUntilChange(scale, 0.010), wait * RenderScale::kWindowFrames)
            << "try " << tries;
        EXPECT_EQ(framesUntilChange(scale, 0.010), RenderScale::kTryFrames) << "try " << tries;
        wait = std::min(2 * wait, RenderScale::kLongestTryWindows);
    }
    // A try that keeps up ends the doubling: the next slow spell waits the first wait again.
    play(scale, 0.003, wait);
    ASSERT_FLOAT_EQ(scale.scale(), 1.0f);
    play(scale, 0.003, 5);
    feed(scale, 1.0 / 30, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    play(scale, 0.010, RenderScale::kFirstTryWindows - 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    play(scale, 0.010, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

}  // namespace
}  // namespace owl
