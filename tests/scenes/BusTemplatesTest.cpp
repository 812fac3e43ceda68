// The bus templates as a run of the game makes them: the upgrades stored before a restart are in
// the bus that the first level spawns, with no visit to the garage.
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "physics/PhysicsBody.h"
#include "physics/VehicleController.h"
#include "store/PreferenceStore.h"
#include "support/ShippedGame.h"

namespace owl {
namespace {

TEST(BusTemplatesTest, TheLevelStartedAfterARestartDrivesTheStoredUpgrade) {
    struct Case {
        int bus;
        int level;  // stored under "Bus" + (bus + 1) + "Upgraded"
        float angularDrag, engineTorque;
    };
    for (const Case& c : {Case{0, 3, 0.7f, 550}, Case{1, 1, 1.2f, 500}, Case{2, 2, 1.4f, 600},
                          // Never upgraded, or a level outside the table: the bus's own values.
                          Case{2, 0, 1.6f, 500}, Case{0, 7, 1.0f, 400}, Case{0, -1, 1.0f, 400}}) {
        SCOPED_TRACE(testing::Message() << "bus " << c.bus << " level " << c.level);
        auto engine = test::makeShippedGame();
        PreferenceStore& store = PreferenceStore::of(*engine);
        store.setInt("SelectedBus", c.bus);
        store.setInt("Bus" + std::to_string(c.bus + 1) + "Upgraded", c.level);
        ASSERT_TRUE(engine->startScene(2));
        engine->frame();
        ASSERT_NE(GameplayManager::instance, nullptr);
        SceneObject* bus = GameplayManager::instance->spawnedBus;
        ASSERT_NE(bus, nullptr);
        EXPECT_FLOAT_EQ(bus->getComponent<PhysicsBody>()->angularDrag, c.angularDrag);
        EXPECT_FLOAT_EQ(bus->getComponent<VehicleController>()->engineTorque, c.engineTorque);
    }
}

}  // namespace
}  // namespace owl
