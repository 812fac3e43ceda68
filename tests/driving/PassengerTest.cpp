// People at the bus stop in the win cinematic: those boarding and those getting off stand and
// walk upright on the ground, and go in and out by the door at the kerb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/DropOffPassenger.h"
#include "driving/Finish.h"
#include "driving/GameplayManager.h"
#include "driving/Passenger.h"
#include "store/PreferenceStore.h"
#include "support/ShippedGame.h"

namespace owl {
namespace {

struct Posture {
    float highestFeet = 0, lowestFeet = 0;
    float mostLean = 0;  // degrees between the walker's up and the world's
    int seen = 0;
    bool allHaveHeads = true;
    int stillThere = 0;  // at the last frame watched

    void look(const SceneObject& person) {
        const float y = person.position().y;
        highestFeet = seen ? std::max(highestFeet, y) : y;
        lowestFeet = seen ? std::min(lowestFeet, y) : y;
        const Vec3 up = person.rotation() * Vec3(0, 1, 0);
        const float lean = std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
        mostLean = std::max(mostLean, lean);
        allHaveHeads = allHaveHeads && person.childNamed("head") != nullptr;
        ++seen;
    }
};

// Finishes the given level headless and watches its passengers every frame for 12 s, until
// the last of them has reached the door or the drop-off point.
template <typename Walker>
Posture watchCinematic(int level) {
    auto engine = test::makeShippedGame();
    PreferenceStore::of(*engine).setInt("SelectedLevel", level);
    engine->startScene(2);
    for (int i = 0; i < 12 * 60; ++i) engine->frame();
    GameplayManager* manager = GameplayManager::instance;
    Finish* finish = nullptr;
    engine->forEach<Finish>([&](Finish& f) {
        if (f.object().activeInHierarchy()) finish = &f;
    });
    EXPECT_TRUE(manager && manager->spawnedBus && finish);
    Posture posture;
    if (!finish) return posture;
    finish->onTrigger(*manager->spawnedBus);
    for (int i = 0; i < 12 * 60; ++i) {
        engine->frame();
        posture.stillThere = 0;
        engine->forEach<Walker>([&](Walker& w) {
            if constexpr (std::is_same_v<Walker, Passenger>)
                if (!w.walking()) return;
            posture.look(w.object());
            ++posture.stillThere;
        });
    }
    return posture;
}

TEST(PassengerTest, BoardingPassengersWalkUprightOnTheGround) {
    const Posture posture = watchCinematic<Passenger>(0);
    ASSERT_GT(posture.seen, 0);
    EXPECT_NEAR(posture.highestFeet, 0.0f, 0.05f);
    EXPECT_NEAR(posture.lowestFeet, 0.0f, 0.05f);
    EXPECT_LT(posture.mostLean, 0.5f);
    // Every one of them met the door and got in.
    EXPECT_EQ(posture.stillThere, 0);
}

TEST(PassengerTest, AlightingPassengersStepOutAtTheKerbUprightAndWithHeads) {
    const Posture posture = watchCinematic<DropOffPassenger>(1);
    ASSERT_GT(posture.seen, 0);
    EXPECT_NEAR(posture.highestFeet, 0.0f, 0.1f);
    EXPECT_NEAR(posture.lowestFeet, 0.0f, 0.1f);
    EXPECT_LT(posture.mostLean, 0.5f);
    EXPECT_TRUE(posture.allHaveHeads);
}

}  // namespace
}  // namespace owl
