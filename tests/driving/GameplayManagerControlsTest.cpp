// The respawn puts the chase camera behind the bus at once, under the black, rather than letting
// it sweep over from where the bus was.
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "render/ChaseCamera.h"
#include "support/ShippedGame.h"

namespace owl {
namespace {

TEST(GameplayManagerControlsTest, RespawnPutsTheChaseCameraBehindTheBusAtOnce) {
    auto engine = test::makeShippedGame();
    engine->startScene(2);
    for (int i = 0; i < 12 * 60; ++i) engine->frame();
    GameplayManager* manager = GameplayManager::instance;
    ChaseCamera* camera = ChaseCamera::instance;
    ASSERT_TRUE(manager && manager->spawnedBus && manager->respawnTransform && camera);
    SceneObject& bus = *manager->spawnedBus;

    // The bus far up the road, facing back towards the respawn point; the camera follows it.
    bus.place(manager->respawnTransform->position() + Vec3(0, 0, 120),
              eulerDegrees(0.0f, 180.0f, 0.0f));
    for (int i = 0; i < 5 * 60; ++i) engine->frame();

    manager->RespawnBus();
    engine->frame();
    const Vec3 back = glm::normalize(Vec3(bus.forward().x, 0.0f, bus.forward().z));
    const Vec3 behind = bus.position() - back * camera->distance + Vec3(0.0f, camera->height, 0.0f);
    EXPECT_LT(glm::length(camera->object().position() - behind), 1.0f);
    // Looking over the bus at the road just past its nose.
    const Vec3 lookPoint =
        bus.position() + back * camera->lookAhead + Vec3(0.0f, camera->lookHeight, 0.0f);
    const Vec3 towardsLook = glm::normalize(lookPoint - camera->object().position());
    EXPECT_GT(glm::dot(camera->object().forward(), towardsLook), 0.99f);
}

}  // namespace
}  // namespace owl
