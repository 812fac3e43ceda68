// The dynamic resolution steps down when frames are slow and back up when they keep up.
#include "app/RenderScale.h"

#include <gtest/gtest.h>

namespace owl {
namespace {

void feed(RenderScale& scale, double frame, int windows) {
    for (int i = 0; i < windows * RenderScale::kWindowFrames; ++i) scale.add(frame);
}

TEST(RenderScale, DropsToTheFloorWhenSlowAndRecoversAfterAHoldWhenFast) {
    RenderScale scale;
    feed(scale, 1.0 / 60, 10);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    feed(scale, 1.0 / 30, 1);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kFirstStep);  // no small step off full size
    feed(scale, 1.0 / 30, 1);
    EXPECT_NEAR(scale.scale(), RenderScale::kFirstStep - RenderScale::kStep, 1e-5);
    feed(scale, 1.0 / 20, 20);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);
    feed(scale, 1.0 / 60, 3);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kLowest);  // a few good windows are not enough
    feed(scale, 1.0 / 60, 40);
    EXPECT_GT(scale.scale(), RenderScale::kLowest);
    feed(scale, 1.0 / 60, 100);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);  // from the first step straight back to full size
}

}  // namespace
}  // namespace owl
