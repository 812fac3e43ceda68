// The bus's signal lamps follow what it does: tail lights brighten while it brakes, reversing
// lights come on in reverse, and the indicators on the side it turns to blink while it steers
// hard.
#include <gtest/gtest.h>

#include <string>

#include "driving/BusLights.h"
#include "render/MeshShape.h"
#include "support/PhysicsScene.h"

namespace owl {
namespace {

struct LitBus : test::PhysicsScene {
    LitBus() {
        for (const char* lamp : {"tailLightLeft", "tailLightRight", "reverseLightLeft",
                                 "reverseLightRight", "indicatorFrontLeft", "indicatorRearLeft",
                                 "indicatorFrontRight", "indicatorRearRight"})
            bus->addChild(lamp).addComponent<MeshShape>();
        bus->addComponent<BusLights>();
    }
    [[nodiscard]] Color glow(const char* lamp) const {
        return bus->childNamed(lamp)->getComponent<MeshShape>()->emissive;
    }
    void hold(DrivingInput input, double seconds) {
        drivingInput(*engine) = input;
        engine.seconds(seconds);
    }
};

TEST(BusLightsTest, TailLightsBrightenWhileBrakingAndReversingLightsShowInReverse) {
    LitBus scene;
    scene.hold({1.0f, 0.0f, false}, 3.0);
    EXPECT_EQ(scene.glow("tailLightLeft"), BusLights::kTailGlow);
    EXPECT_EQ(scene.glow("reverseLightRight"), BusLights::kOff);
    scene.hold({0.0f, 0.0f, true}, 0.3);  // still rolling forward
    EXPECT_EQ(scene.glow("tailLightLeft"), BusLights::kBrakeGlow);
    EXPECT_EQ(scene.glow("tailLightRight"), BusLights::kBrakeGlow);
    scene.hold({0.0f, 0.0f, true}, 6.0);  // the brake held at a standstill engages reverse
    ASSERT_EQ(scene.vehicle->direction(), -1);
    EXPECT_EQ(scene.glow("reverseLightLeft"), BusLights::kReverseGlow);
    EXPECT_EQ(scene.glow("reverseLightRight"), BusLights::kReverseGlow);
    EXPECT_EQ(scene.glow("tailLightLeft"), BusLights::kTailGlow);  // backing up, not braking
}

TEST(BusLightsTest, IndicatorsBlinkOnTheSideTheBusTurnsToOnlyWhileSteeringHard) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        LitBus scene;
        scene.hold({0.5f, steer, false}, 1.0);
        const char* turning = steer > 0 ? "indicatorFrontRight" : "indicatorFrontLeft";
        const char* other = steer > 0 ? "indicatorRearLeft" : "indicatorRearRight";
        int lit = 0, dark = 0;
        for (int i = 0; i < 60; ++i) {
            scene.engine->frame();
            (scene.glow(turning) == BusLights::kIndicatorGlow ? lit : dark) += 1;
            EXPECT_EQ(scene.glow(other), BusLights::kOff);
        }
        EXPECT_GT(lit, 10);
        EXPECT_GT(dark, 10);
        scene.hold({0.5f, 0.0f, false}, 2.0);  // straight on again
        EXPECT_EQ(scene.glow(turning), BusLights::kOff);
    }
}

}  // namespace
}  // namespace owl
