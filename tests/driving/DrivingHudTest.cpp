// The HUD's readouts: the guidance line and arrow point the way, the minimap carries the route
// with the bus on it, a passed checkpoint is announced and the guidance moves on, and a hit
// flashes the screen's edges and shakes the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/SceneObject.h"
#include "driving/Bus.h"
#include "driving/DrivingHud.h"
#include "driving/GameplayManager.h"
#include "render/Camera.h"
#include "render/ChaseCamera.h"
#include "support/OwlrouteRun.h"
#include "support/ShippedGame.h"
#include "ui/Icon.h"
#include "ui/RouteMap.h"

namespace owl {
namespace {

using test::DrivingRun;

TEST(DrivingHudTest, GuidancePointsTheWayAndRoundsTheDistance) {
    struct Case {
        float toX, toZ;
        std::string expected;
    };
    // The bus heads along +z; +x is to its right.
    const Case cases[] = {
        {0, 120, "^  STOP  120 M"},  {3, 44, "^  STOP  40 M"},          {50, 20, ">>  STOP  50 M"},
        {-50, 20, "<<  STOP  50 M"}, {5, -80, "TURN BACK  STOP  80 M"}, {0, 0, "^  STOP  0 M"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrivingHud::guidanceLine("STOP", 0, 1, c.toX, c.toZ), c.expected)
            << c.toX << "," << c.toZ;
}

TEST(DrivingHudTest, TheArrowTurnsBySideAndAngleToTheTarget) {
    struct Case {
        Vec2 heading, to;
        float degrees;
    };
    // +x is to the right of +z, as the bus steers.
    const Case cases[] = {
        {{0, 1}, {0, 50}, 0},   {{0, 1}, {50, 50}, 45}, {{0, 1}, {-50, 0}, -90},
        {{0, 1}, {0, -9}, 180}, {{1, 0}, {0, 10}, -90}, {{0, 1}, {0, 0}, 0},
        {{-1, 0}, {0, 10}, 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(std::abs(DrivingHud::turnDegrees(c.heading, c.to)), std::abs(c.degrees), 1e-3)
            << c.to.x << "," << c.to.y;
    for (const Case& c : cases) {
        if (std::abs(c.degrees) < 179.0f) {
            EXPECT_NEAR(DrivingHud::turnDegrees(c.heading, c.to), c.degrees, 1e-3);
        }
    }
}

TEST(DrivingHudTest, TheShakeIsShortNarrowAndEndsStill) {
    EXPECT_EQ(DrivingHud::shakeAt(0.0f, 0.4f, 0.3f), Vec3(0.0f));
    float widest = 0;
    for (float left = 0.4f; left > 0; left -= 1.0f / 60.0f)
        widest = std::max(widest, glm::length(DrivingHud::shakeAt(left, 0.4f, 0.3f)));
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, 0.3f * 1.17f);  // the two axes together
}

TEST(DrivingHudTest, TheArrowAndTheMinimapShowTheWayAndAHitShakesOnlyTheView) {
    auto engine = test::makeShippedGame();
    engine->startScene(2);
    for (int i = 0; i < 12 * 60; ++i) engine->frame();
    SceneObject* top = engine->findPath("Canvas/topUI");
    ASSERT_TRUE(top && top->activeInHierarchy());
    const auto* hud = top->getComponent<DrivingHud>();
    ASSERT_TRUE(hud && hud->guidanceArrow && hud->minimap && Bus::instance);
    // Level 1 runs straight up its avenue to its one checkpoint.
    EXPECT_NEAR(hud->guidanceArrow->angleDegrees, 0.0f, 5.0f);
    const RouteMap& map = *hud->minimap;
    ASSERT_EQ(map.line.size(), hud->levelRoutes.at(0).size());
    EXPECT_GE(map.line.size(), 2u);
    EXPECT_EQ(map.checkpoints.size(), 1u);
    EXPECT_EQ(map.passed, std::vector<bool>{false});
    const Vec3 bus = Bus::instance->object().position();
    EXPECT_NEAR(map.bus.x, bus.x, 1e-3);
    EXPECT_NEAR(map.bus.y, bus.z, 1e-3);
    EXPECT_GT(glm::distance(map.finish, map.bus), 100.0f);
    // The route fits the map's rect, the finish inside it.
    const Vec2 finish = map.mapped(map.finish, Vec2(340), 16);
    EXPECT_TRUE(finish.x >= 16 && finish.x <= 324 && finish.y >= 16 && finish.y <= 324);

    // A hit: the view shudders for 0.4 s and comes to rest; the camera object is not moved by it.
    // The driver's seat shakes with it, for a player who drives from there.
    auto* camera = ChaseCamera::instance->object().getComponent<Camera>();
    SceneObject* seat = engine->findPath("Cockpit Camera");
    auto* cockpit = seat ? seat->getComponent<Camera>() : nullptr;
    ASSERT_TRUE(camera && cockpit);
    EXPECT_EQ(camera->shake, Vec3(0.0f));
    GameplayManager::instance->remainingHits -= 1;
    float widest = 0, widestInTheSeat = 0;
    for (int i = 0; i < 20; ++i) {
        engine->frame();
        widest = std::max(widest, glm::length(camera->shake));
        widestInTheSeat = std::max(widestInTheSeat, glm::length(cockpit->shake));
    }
    EXPECT_GT(widest, 0.05f);
    EXPECT_GT(widestInTheSeat, 0.05f);
    EXPECT_EQ(hud->hitsIcon->color.g < 0.5f, true) << "the gauge's icon pulses red";
    for (int i = 0; i < 20; ++i) engine->frame();
    EXPECT_EQ(camera->shake, Vec3(0.0f));
    EXPECT_EQ(cockpit->shake, Vec3(0.0f));
}

TEST(DrivingHudTest, APassedCheckpointIsAnnouncedAndTheGuidanceMovesOn) {
    const DrivingRun run("wait 11.5\nteleport checkpoint 0\nwait 3\nquit\n");
    const auto message = run.trace.of("text").where("object", "Canvas/topUI/checkpointMessage");
    ASSERT_EQ(message.count(), 1u);
    const std::string said = message.values("value")[0].get<std::string>();
    EXPECT_EQ(said.rfind("CHECKPOINT 1 OF ", 0), 0u) << said;
    const double passed = message.firstTime();
    const auto shown = run.trace.of("active").where("object", "Canvas/topUI/checkpointMessage");
    EXPECT_NEAR(shown.where("value", true).since(passed).firstTime(), passed, 1e-6);
    EXPECT_NEAR(shown.where("value", false).since(passed).firstTime(), passed + 2.0, 0.05);
    // Before the pass the guidance names the first checkpoint, after it no longer does.
    const auto guidance = run.trace.of("text").where("object", "Canvas/topUI/guidanceText");
    ASSERT_FALSE(guidance.below("t", passed).empty());
    ASSERT_FALSE(guidance.since(passed).empty());
    const auto before = guidance.below("t", passed).values("value");
    const auto after = guidance.since(passed).values("value");
    EXPECT_NE(before.back().get<std::string>().find("CHECKPOINT 1/"), std::string::npos);
    EXPECT_EQ(after.back().get<std::string>().find("CHECKPOINT 1/"), std::string::npos);
}

TEST(DrivingHudTest, AHitFlashesTheEdgesBriefly) {
    const DrivingRun run("wait 11.5\nteleport obstacle 0\nwait 2\nquit\n");
    const auto gauge = run.trace.of("text").where("object", "Canvas/topUI/hitsText").since(11.5);
    double hit = -1;
    for (std::size_t i = 0; i < gauge.count() && hit < 0; ++i)
        if (gauge.values("value")[i] != "100") hit = gauge.timeOf(i);
    ASSERT_GT(hit, 11.5);
    const auto flash = run.trace.of("color").where("object", "Canvas/hitFlash/left");
    ASSERT_EQ(flash.count(), 2u);
    EXPECT_NEAR(flash.timeOf(0), hit, 0.05);
    EXPECT_NEAR(flash.timeOf(1) - flash.timeOf(0), 0.35, 0.05);
}

}  // namespace
}  // namespace owl
