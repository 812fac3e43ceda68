// A wheel rolling on a wet road throws mist back and out of the vehicle's side, more the faster
// it goes and the heavier the rain; a dry road, a crawl or a paused game throw none, and every
// puff has thinned out within its life.
#include <gtest/gtest.h>

#include "render/WheelSpray.h"

namespace owl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Vec3 kAhead(0, 0, 1), kOutward(1, 0, 0);

// A wheel driven along +z at `speed` for `seconds` in rain of `wetness`, thrown out along +x.
WheelSpray rolled(float speed, float wetness, float seconds, Vec3* last = nullptr) {
    WheelSpray spray;
    float owed = 0;
    Vec3 contact(0.0f);
    for (float t = 0; t < seconds; t += kFrame) {
        contact += kAhead * (speed * kFrame);
        spray.step(kFrame);
        spray.roll(contact, kAhead * speed, kOutward, wetness, kFrame, owed);
    }
    if (last) *last = contact;
    return spray;
}

TEST(WheelSpray, ThrowsNoneOnADryRoadAtACrawlOrWhilePaused) {
    struct Case {
        float speed, wetness, frame;
        const char* what;
    } cases[] = {{12, 0, kFrame, "dry road"},
                 {WheelSpray::kSlowest * 0.5f, 1, kFrame, "crawling"},
                 {12, 1, 0, "paused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WheelSpray spray;
        float owed = 0;
        for (int i = 0; i < 120; ++i)
            spray.roll(Vec3(0.0f), kAhead * c.speed, kOutward, c.wetness, c.frame, owed);
        EXPECT_TRUE(spray.puffs().empty());
    }
}

TEST(WheelSpray, ThrowsMistBackAndOutMoreWhenFasterAndFadesWithinItsLife) {
    Vec3 wheel;
    WheelSpray spray = rolled(12, 1, 1.5f, &wheel);
    ASSERT_FALSE(spray.puffs().empty());
    EXPECT_LE(spray.puffs().size(), WheelSpray::kMostPuffs);
    int behind = 0, out = 0;
    for (const SprayPuff& p : spray.puffs()) {
        EXPECT_LT(p.age, p.life);
        EXPECT_GE(p.position.y, 0.0f);  // never under the road
        behind += glm::dot(p.position - wheel, kAhead) < 0 ? 1 : 0;
        out += glm::dot(p.position - wheel, kOutward) > 0 ? 1 : 0;
    }
    const int n = static_cast<int>(spray.puffs().size());
    EXPECT_EQ(behind, n);
    EXPECT_GT(out, n * 9 / 10);

    // Faster, and heavier rain, throw more.
    const std::size_t thrown = spray.puffs().size();
    EXPECT_GT(thrown, 2 * rolled(4, 1, 1.5f).puffs().size());
    EXPECT_GT(thrown, 2 * rolled(12, 0.3f, 1.5f).puffs().size());

    // Drawn as squares facing the eye, each no brighter than a faint mist.
    spray.gather(wheel + Vec3(0, 4, -10));
    ASSERT_EQ(spray.instances().size(), spray.puffs().size());
    for (const ShapeInstance& i : spray.instances()) {
        EXPECT_GE(i.color[3], 0.0f);
        EXPECT_LE(i.color[3], 0.4f);
    }

    // Left alone, every puff is gone once the longest life has run out.
    for (float t = 0; t < WheelSpray::kLongestLife + kFrame; t += kFrame) spray.step(kFrame);
    EXPECT_TRUE(spray.puffs().empty());
}

}  // namespace
}  // namespace owl
