// The bus's front door at the stop: it swings open for the people boarding and those getting
// off, and shuts behind them; its leaves hang at the door's outer edges and swing out.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/Bus.h"
#include "driving/BusDoor.h"
#include "driving/Finish.h"
#include "driving/GameplayManager.h"
#include "render/MeshShape.h"
#include "store/PreferenceStore.h"
#include "support/ShippedGame.h"

namespace owl {
namespace {

struct DoorWatch {
    float widest = 0;
    float atEnd = 1;
};

DoorWatch watchDoorAtFinish(int level) {
    auto engine = test::makeShippedGame();
    PreferenceStore::of(*engine).setInt("SelectedLevel", level);
    engine->startScene(2);
    for (int i = 0; i < 60; ++i) engine->frame();
    GameplayManager* manager = GameplayManager::instance;
    Finish* finish = nullptr;
    engine->forEach<Finish>([&](Finish& f) {
        if (f.object().activeInHierarchy()) finish = &f;
    });
    DoorWatch watch;
    EXPECT_TRUE(manager && manager->spawnedBus && finish);
    if (!finish) return watch;
    auto* door = manager->spawnedBus->getComponent<BusDoor>();
    EXPECT_NE(door, nullptr);
    if (!door) return watch;
    EXPECT_EQ(door->openness(), 0.0f);  // shut on the way
    finish->onTrigger(*manager->spawnedBus);
    for (int i = 0; i < 12 * 60; ++i) {
        engine->frame();
        watch.widest = std::max(watch.widest, door->openness());
    }
    watch.atEnd = door->openness();
    return watch;
}

TEST(BusDoorTest, OpensForPeopleBoardingAndGettingOffAndShutsBehindThem) {
    for (int level : {0, 1}) {  // the first level's people board, the second's get off
        SCOPED_TRACE(testing::Message() << "level " << level);
        const DoorWatch watch = watchDoorAtFinish(level);
        EXPECT_EQ(watch.widest, 1.0f);
        EXPECT_EQ(watch.atEnd, 0.0f);
    }
}

// Where a leaf's middle is in the bus's frame.
Vec3 leafMiddle(const SceneObject& hinge) {
    const auto* leaf = hinge.getComponent<MeshShape>();
    return hinge.localPosition() + hinge.localRotation() * leaf->offset;
}

TEST(BusDoorTest, LeavesHangAtTheDoorsOuterEdgesAndSwingOutOnTheKerbSide) {
    auto engine = test::makeShippedGame();
    engine->startScene(2);
    engine->frame();
    SceneObject* bus = GameplayManager::instance->spawnedBus;
    ASSERT_NE(bus, nullptr);
    auto* door = bus->getComponent<BusDoor>();
    SceneObject* front = bus->childNamed("doorLeafFront");
    SceneObject* rear = bus->childNamed("doorLeafRear");
    const SceneObject* kerbPoint = bus->getComponent<Bus>()->door;
    ASSERT_TRUE(door && front && rear && kerbPoint);
    // Shut: each leaf reaches from its hinge towards the other, flush with the side.
    EXPECT_GT(front->localPosition().z, kerbPoint->localPosition().z);
    EXPECT_LT(rear->localPosition().z, kerbPoint->localPosition().z);
    EXPECT_LT(leafMiddle(*front).z, front->localPosition().z);
    EXPECT_GT(leafMiddle(*rear).z, rear->localPosition().z);
    EXPECT_NEAR(leafMiddle(*front).x, front->localPosition().x, 0.01f);
    // Open: both swing out on the side the people step out at, neither into the bus.
    door->setOpenness(1.0f);
    for (SceneObject* hinge : {front, rear}) {
        EXPECT_GT(kerbPoint->localPosition().x, 0.0f);
        EXPECT_GT(leafMiddle(*hinge).x, hinge->localPosition().x + 0.2f);
    }
}

}  // namespace
}  // namespace owl
