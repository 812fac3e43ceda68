// A traffic car's wheels roll by as far as the car goes: still on a parked car, a turn of
// distance over radius on a moving one, either way it faces.
#include <gtest/gtest.h>

#include <cmath>

#include "core/SceneObject.h"
#include "driving/TrafficWheel.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// Degrees the wheel rolled about its axle while its car moved `metres` along its heading.
float rolledDegrees(float metres, float carYaw) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    engine->startScene(0);
    SceneObject& car = engine->createObject("car");
    car.setLocalRotation(eulerDegrees(0, carYaw, 0));
    SceneObject& wheel = car.addChild("wheel0");
    wheel.addComponent<TrafficWheel>(0.5f);
    engine->frame();
    const int steps = 20;
    for (int i = 0; i < steps; ++i) {
        car.setLocalPosition(car.localPosition() + car.forward() * (metres / steps));
        engine->frame();
    }
    const Quat r = wheel.localRotation();
    const float angle = 2.0f * std::atan2(glm::length(Vec3(r.x, r.y, r.z)), r.w);
    return glm::degrees(angle) * (r.x < 0 ? -1.0f : 1.0f);
}

TEST(TrafficWheelTest, RollsWithTheDistanceTheCarGoes) {
    EXPECT_NEAR(rolledDegrees(0.0f, 0.0f), 0.0f, 0.01f);  // a parked car's wheels stand
    const float oneMetre = glm::degrees(1.0f / 0.5f);
    EXPECT_NEAR(rolledDegrees(1.0f, 0.0f), oneMetre, 0.5f);
    EXPECT_NEAR(rolledDegrees(1.0f, 90.0f), oneMetre, 0.5f);
    EXPECT_NEAR(rolledDegrees(-1.0f, 0.0f), -oneMetre, 0.5f);
}

}  // namespace
}  // namespace owl
