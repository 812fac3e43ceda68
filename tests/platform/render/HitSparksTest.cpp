// A knock throws its sparks from the side of the vehicle's body nearest to what it struck,
// wherever the vehicle is turned; strikes nobody takes (a run without a window) stay few.
#include <gtest/gtest.h>

#include "core/SceneObject.h"
#include "render/HitSparks.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

TEST(HitSparks, FlyFromTheBodysSideNearestTheObstacle) {
    HitSparks* sparks = nullptr;
    SceneObject* bus = nullptr;
    auto engine = test::TestEngine({{0, [&](Engine& e) {
                                         bus = &e.createObject("bus");
                                         sparks =
                                             &bus->addComponent<HitSparks>(Vec3(1.25f, 1.6f, 6));
                                     }}});
    engine->startScene(0);
    ASSERT_TRUE(sparks && bus);
    struct Case {
        const char* what;
        float headingDegrees;
        Vec3 obstacle, at;
    };
    const Case cases[] = {
        {"dead ahead", 0, Vec3(0, 0, 9), Vec3(0, HitSparks::kStrikeHeight, 6)},
        {"ahead to the left", 0, Vec3(-3, 0, 8), Vec3(-1.25f, HitSparks::kStrikeHeight, 6)},
        {"beside the rear", 0, Vec3(4, 0, -5), Vec3(1.25f, HitSparks::kStrikeHeight, -5)},
        {"ahead of a bus turned right", 90, Vec3(9, 0, 0), Vec3(6, HitSparks::kStrikeHeight, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bus->setLocalRotation(eulerDegrees(0, c.headingDegrees, 0));
        const SparkStrike s = sparks->strikeToward(c.obstacle);
        EXPECT_NEAR(glm::distance(s.at, c.at), 0.0f, 1e-4f);
        EXPECT_NEAR(s.away.y, 0.0f, 1e-6f);
        EXPECT_GT(glm::dot(s.away, c.obstacle - s.at), 0.0f);
    }
    for (int i = 0; i < 10; ++i) sparks->strike(Vec3(0, 0, 9));
    EXPECT_EQ(sparks->takeStrikes().size(), HitSparks::kPendingMost);
    EXPECT_TRUE(sparks->takeStrikes().empty());
}

}  // namespace
}  // namespace owl
