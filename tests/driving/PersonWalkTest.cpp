// A person's walk cycle follows how fast they move: legs swing against each other while they
// walk, wider the faster, and hang still when they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "scenes/CityLook.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// The widest leg swing (degrees) seen while walking at `speed` m/s for two seconds, and the
// other leg's swing at that moment.
struct Swing {
    float widest = 0, otherLeg = 0;
};

Swing walk(float speed) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    engine->startScene(0);
    SceneObject& person = engine->createObject("walker");
    dressPerson(person, Color{0.6f, 0.2f, 0.2f, 1});
    const SceneObject* left = person.childNamed("hipLeft");
    const SceneObject* right = person.childNamed("hipRight");
    Swing swing;
    if (!left || !right) return swing;
    for (int i = 0; i < 120; ++i) {
        person.setLocalPosition(
            person.localPosition() +
            Vec3(0, 0, speed * static_cast<float>(engine->headlessFrameDelta())));
        engine->frame();
        const float degrees = toEulerDegrees(left->localRotation()).x;
        if (std::abs(degrees) > std::abs(swing.widest)) {
            swing.widest = degrees;
            swing.otherLeg = toEulerDegrees(right->localRotation()).x;
        }
    }
    return swing;
}

TEST(PersonWalkTest, LegsSwingInStepWithTheSpeed) {
    const Swing standing = walk(0.0f), stroll = walk(0.6f), brisk = walk(1.4f);
    EXPECT_NEAR(standing.widest, 0.0f, 0.5f);
    EXPECT_GT(std::abs(stroll.widest), 5.0f);
    EXPECT_GT(std::abs(brisk.widest), std::abs(stroll.widest) + 5.0f);
    EXPECT_NEAR(brisk.otherLeg, -brisk.widest, 0.5f);  // one leg forward, the other back
}

}  // namespace
}  // namespace owl
