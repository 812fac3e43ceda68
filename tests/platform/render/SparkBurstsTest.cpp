// The sparks of a knock fly, fall and skip off the road, and every one has burnt out within its
// life; the flash is over in 0.15 s; a pile of knocks never grows the sparks past their cap.
#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include "render/SparkBursts.h"

namespace owl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(SparkBursts, BurnOutWithinTheirLifeAndNeverSinkIntoTheRoad) {
    SparkBursts bursts;
    const Vec3 at(3, 0.6f, 7), away(1, 0, 0);
    bursts.burst(at, away);
    ASSERT_EQ(bursts.sparks().size(), static_cast<std::size_t>(SparkBursts::kSparksPerBurst));
    ASSERT_EQ(bursts.flashes().size(), 1u);
    int outwards = 0;
    for (const Spark& s : bursts.sparks()) {
        EXPECT_GE(s.life, SparkBursts::kShortestLife);
        EXPECT_LE(s.life, SparkBursts::kLongestLife);
        EXPECT_GT(s.velocity.y, 0.0f);  // thrown up, then falling
        outwards += glm::dot(s.velocity, away) > 0 ? 1 : 0;
    }
    EXPECT_GT(outwards, SparkBursts::kSparksPerBurst * 3 / 4);

    float lowest = 1e9f;
    bool fell = false;
    for (float t = 0; t < SparkBursts::kLongestLife + kFrame; t += kFrame) {
        bursts.step(kFrame);
        for (const Spark& s : bursts.sparks()) {
            EXPECT_LT(s.age, s.life);
            lowest = std::min(lowest, s.position.y);
            fell = fell || s.velocity.y < 0;
        }
        if (t + kFrame >= SparkBursts::kFlashSeconds) {
            EXPECT_TRUE(bursts.flashes().empty()) << t;
        }
    }
    EXPECT_TRUE(fell);
    EXPECT_GE(lowest, SparkBursts::kGround - 1e-5f);
    EXPECT_TRUE(bursts.empty());
}

TEST(SparkBursts, TheFlashDimsFromFullToNothingIn0_15Seconds) {
    EXPECT_FLOAT_EQ(SparkBursts::flashStrength(0.0f), 1.0f);
    float last = 1.0f;
    for (float age = 0.01f; age < SparkBursts::kFlashSeconds; age += 0.01f) {
        const float now = SparkBursts::flashStrength(age);
        EXPECT_LT(now, last);
        EXPECT_GT(now, 0.0f);
        last = now;
    }
    EXPECT_EQ(SparkBursts::flashStrength(SparkBursts::kFlashSeconds), 0.0f);
    EXPECT_EQ(SparkBursts::flashStrength(-0.1f), 0.0f);
}

TEST(SparkBursts, AFlashLightsItsSurroundingsOnlyWhileItLasts) {
    SparkBursts bursts;
    bursts.burst(Vec3(5, 0.6f, 5), Vec3(1, 0, 0));
    LightPicker picker;
    std::vector<PickedLight> lamps(LightPicker::kTableSize);
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        lamps[i].position = Vec3(static_cast<float>(i) * 3.0f, 6, 0);
        lamps[i].range = 12;
        lamps[i].intensity = 1;
    }
    picker.pick(lamps, Vec3(0, 2, 0), 500);
    ASSERT_EQ(picker.table().size(), static_cast<std::size_t>(LightPicker::kTableSize));
    const auto lights = bursts.flashLights();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_NEAR(glm::distance(lights[0].position, Vec3(5, 0.6f, 5)), 0.4f, 1e-4f);
    // It joins even a full table, and shapes beside it are lit by it.
    picker.addPassing(lights[0]);
    ASSERT_EQ(picker.table().size(), static_cast<std::size_t>(LightPicker::kTableSize));
    std::array<float, LightPicker::kLightsPerShape> reaching{};
    ASSERT_GT(picker.lightsFor(Vec3(6, 1, 5), 1.0f, reaching), 0);
    EXPECT_EQ(reaching[0], static_cast<float>(LightPicker::kTableSize - 1));
    for (float t = 0; t < SparkBursts::kFlashSeconds; t += kFrame) bursts.step(kFrame);
    EXPECT_TRUE(bursts.flashLights().empty());
}

TEST(SparkBursts, ManyKnocksKeepTheSparksCappedAndAHeldGameHoldsThem) {
    SparkBursts bursts;
    for (int i = 0; i < 20; ++i) bursts.burst(Vec3(0, 0.6f, 0), Vec3(0, 0, 1));
    EXPECT_EQ(bursts.sparks().size(), SparkBursts::kMostSparks);
    // A paused game steps by nothing: nothing ages or moves.
    const Vec3 before = bursts.sparks().front().position;
    bursts.step(0.0f);
    EXPECT_EQ(bursts.sparks().front().position, before);
    EXPECT_EQ(bursts.sparks().front().age, 0.0f);
}

TEST(SparkBursts, EachSparkIsDrawnAsAStreakAlongItsFlightAndEachFlashAsPoolAndGlow) {
    SparkBursts bursts;
    bursts.burst(Vec3(0, 0.6f, 0), Vec3(0, 0, 1));
    bursts.step(kFrame);
    const Vec3 eye(0, 3, -10);
    bursts.gather(eye);
    ASSERT_EQ(bursts.sparkInstances().size(), bursts.sparks().size());
    for (std::size_t i = 0; i < bursts.sparks().size(); ++i) {
        const glm::mat4 m = glm::make_mat4(bursts.sparkInstances()[i].model);
        const Vec3 head = Vec3(m * glm::vec4(0, 0, 0.5f, 1));
        // The streak's head is the spark itself; its length runs back along its flight.
        EXPECT_NEAR(glm::distance(head, bursts.sparks()[i].position), 0.0f, 1e-4f);
        const Vec3 along = glm::normalize(Vec3(m[2]));
        EXPECT_GT(glm::dot(along, glm::normalize(bursts.sparks()[i].velocity)), 0.999f);
        EXPECT_GT(bursts.sparkInstances()[i].color[3], 0.0f);
    }
    ASSERT_EQ(bursts.flashInstances().size(), 2u);
    // The pool lies on the road under the knock.
    const glm::mat4 pool = glm::make_mat4(bursts.flashInstances()[0].model);
    EXPECT_NEAR(pool[3].y, SparkBursts::kGround, 0.05f);
    EXPECT_NEAR(glm::dot(glm::normalize(Vec3(pool[1])), Vec3(0, 1, 0)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace owl
