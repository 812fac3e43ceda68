// The dynamic resolution halves the scene when frames are slow and goes back to full size when
// half size leaves room for four times the pixels, or when a try at full size keeps up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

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

// A scene whose pictures take `halfSize` at half size and four times that at full size (the
// pixels), but never less than the display's period (vsync), timed as the window times them: a
// picture is shaded and shown during the frame after the one that draws it, and a frame is
// timed when the next one starts, so the time handed over tells of the picture drawn two frames
// before.
class LateScene {
  public:
    LateScene(const RenderScale& scale, double halfSize)
        : halfSize_(halfSize), drawn_{{{scale.scale(), 0.0}, {scale.scale(), 0.0}}} {}

    // One frame: its picture drawn at the scale's size, with `extra` seconds more of its own
    // (a bigger target made).
    void frame(RenderScale& scale, double extra = 0.0) {
        const Picture shown = drawn_[0];
        drawn_[0] = drawn_[1];
        drawn_[1] = {scale.scale(), extra};
        const double cost = (shown.size < 1.0f ? halfSize_ : 4.0 * halfSize_) + shown.extra;
        scale.add(std::max(cost, RenderScale::kTargetFrame));
    }
    void play(RenderScale& scale, int windows) {
        for (int i = 0; i < windows * RenderScale::kWindowFrames; ++i) frame(scale);
    }
    // Frames until the scale changes.
    int framesUntilChange(RenderScale& scale) {
        const float start = scale.scale();
        int frames = 0;
        while (scale.scale() == start && frames < 100 * RenderScale::kLongestTryWindows) {
            frame(scale);
            ++frames;
        }
        return frames;
    }

  private:
    struct Picture {
        float size;
        double extra;
    };
    double halfSize_;
    std::array<Picture, 2> drawn_;  // the last two pictures, the older first
};

TEST(RenderScale, UnderVsyncTriesFullSizeAgainAndStaysWhileItKeepsUp) {
    RenderScale scale;
    // A slow spell (a busy junction) halves the picture.
    feed(scale, 1.0 / 30, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    // Then full size would keep up, but vsync holds half size at the display's period: never
    // roomy, so only a try brings full size back.
    LateScene scene(scale, 0.003);
    scene.play(scale, RenderScale::kFirstTryWindows - 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    scene.play(scale, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    // The try's first picture is slow (the bigger target is made), the rest keep up.
    scene.frame(scale, 0.05);
    scene.play(scale, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    scene.play(scale, 10 * RenderScale::kFirstTryWindows);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, ATryThatDoesNotKeepUpEndsOnItsFirstFramesAndWaitsTwiceAsLongBeforeTheNext) {
    RenderScale scale;
    feed(scale, 1.0 / 30, 1);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    // Full size is too slow here (40 ms a picture): each try lasts its first frames, though the
    // first two timed are of half-size pictures, and the waits between tries double up to the
    // longest.
    LateScene scene(scale, 0.010);
    int wait = RenderScale::kFirstTryWindows;
    for (int tries = 0; tries < 6; ++tries) {
        EXPECT_EQ(scene.framesUntilChange(scale), wait * RenderScale::kWindowFrames)
            << "try " << tries;
        EXPECT_EQ(scene.framesUntilChange(scale),
                  RenderScale::kStaleFrames + RenderScale::kTryFrames)
            << "try " << tries;
        wait = std::min(2 * wait, RenderScale::kLongestTryWindows);
    }
    // A try that keeps up ends the doubling: the next slow spell waits the first wait again.
    LateScene quick(scale, 0.003);
    quick.play(scale, wait);
    ASSERT_FLOAT_EQ(scale.scale(), 1.0f);
    quick.play(scale, 5);
    // A slow spell, until it halves the picture (the try's left-out frame put the windows a
    // frame off).
    for (int i = 0; i < 2 * RenderScale::kWindowFrames && scale.scale() == 1.0f; ++i)
        scale.add(1.0 / 30);
    ASSERT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    LateScene slow(scale, 0.010);
    slow.play(scale, RenderScale::kFirstTryWindows - 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    slow.play(scale, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

}  // namespace
}  // namespace owl
