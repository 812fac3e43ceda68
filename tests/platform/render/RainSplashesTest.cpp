// Raindrops land around the camera only in rain, no more of them than the heaviest rain has,
// each ring staying where it landed while the camera drives on.
#include <gtest/gtest.h>

#include "render/RainSplashes.h"

namespace owl {
namespace {

TEST(RainSplashes, NoneOnADryNightAndNoMoreThanTheHeaviestRainHas) {
    const Vec3 eye(40, 3, -20);
    EXPECT_TRUE(RainSplashes::at(eye, 12.0, 0.0f).empty());
    RainSplashes drawn;
    drawn.gather(eye, Vec3(0, 0, 1), 12.0, 0.0f);
    EXPECT_TRUE(drawn.instances().empty());
    const auto half = RainSplashes::at(eye, 12.0, 0.5f);
    const auto full = RainSplashes::at(eye, 12.0, 1.0f);
    EXPECT_EQ(full.size(), static_cast<std::size_t>(RainSplashes::kMostSplashes));
    EXPECT_EQ(RainSplashes::at(eye, 12.0, 4.0f).size(), full.size());
    EXPECT_NEAR(static_cast<double>(half.size()), full.size() * 0.5, 1.0);
}

TEST(RainSplashes, LieOnTheGroundAroundTheCameraAndFadeAsTheyOpen) {
    for (const Vec3 eye : {Vec3(0, 3, 0), Vec3(-812.5f, 2, 3140.25f)})
        for (const double time : {0.0, 7.31, 5000.5}) {
            for (const Splash& s : RainSplashes::at(eye, time, 1.0f)) {
                EXPECT_FLOAT_EQ(s.position.y, RainSplashes::kGround);
                EXPECT_LE(std::abs(s.position.x - eye.x), RainSplashes::kSquare * 0.5f + 1e-3f);
                EXPECT_LE(std::abs(s.position.z - eye.z), RainSplashes::kSquare * 0.5f + 1e-3f);
                EXPECT_GT(s.radius, 0.0f);
                EXPECT_LE(s.radius, RainSplashes::kLargest + 1e-5f);
                EXPECT_GE(s.strength, 0.0f);
                EXPECT_LE(s.strength, 1.0f);
            }
        }
}

TEST(RainSplashes, ARingStaysWhereItLandedAsTheCameraMovesOn) {
    // Within one frame the camera moves a little; most rings are where they were, the rest
    // have landed again elsewhere (a new drop, or one that left the square).
    const Vec3 eye(10, 3, 10);
    const double t = 30.0;
    const auto before = RainSplashes::at(eye, t, 1.0f);
    const auto after = RainSplashes::at(eye + Vec3(0.2f, 0, 0.1f), t + 1.0 / 60.0, 1.0f);
    ASSERT_EQ(before.size(), after.size());
    std::size_t stayed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (glm::distance(before[i].position, after[i].position) < 1e-3f) {
            ++stayed;
            EXPECT_GE(after[i].radius, before[i].radius);
        }
    }
    EXPECT_GT(stayed, before.size() * 8 / 10);
}

}  // namespace
}  // namespace owl
