// The driving HUD on windows of any shape: its bars reach the window's edges and its covers hide
// the whole window, not a 16:9 band in the middle of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "shell/AnimatorStates.h"
#include "support/ShippedGame.h"
#include "ui/UiLayout.h"

namespace owl {
namespace {

const UiElement* elementAt(const std::vector<UiElement>& elements, const std::string& path) {
    for (const UiElement& e : elements)
        if (e.object->path() == path) return &e;
    return nullptr;
}

TEST(DrivingUiTest, TheHudAnchorsToTheWindowsEdgesInAnyAspectRatio) {
    auto engine = test::makeShippedGame();
    engine->startScene(2);
    for (int i = 0; i < 12 * 60; ++i) engine->frame();
    engine->findPath("Canvas/blackOverlay")->setActive(true);
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1920, 1080}, Case{1024, 768}, Case{2560, 1080}, Case{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const float scale = UiLayout::scaleFor(c.width, c.height);
        const auto elements = UiLayout::layout(*engine, c.width, c.height, animState::panelSlide());
        const UiElement* top = elementAt(elements, "Canvas/topUI");
        const UiElement* pause = elementAt(elements, "Canvas/topUI/pauseButton");
        const UiElement* controls = elementAt(elements, "Canvas/controllerButtons");
        const UiElement* wheel = elementAt(elements, "Canvas/controllerButtons/steeringWheel");
        const UiElement* black = elementAt(elements, "Canvas/blackOverlay");
        ASSERT_TRUE(top && pause && controls && wheel && black);
        // The top bar spans the window's top edge; pause sits near its right end.
        EXPECT_NEAR(top->rect.max.y, h, 1e-3);
        EXPECT_NEAR(top->rect.min.x, 0.0f, 1e-3);
        EXPECT_NEAR(top->rect.max.x, w, 1e-3);
        EXPECT_NEAR(pause->rect.center().x, 0.95f * w, 1e-3);
        EXPECT_LT(w - pause->rect.max.x, 0.06f * w);
        // The driving controls stand on the bottom edge, the wheel on the left side.
        EXPECT_NEAR(controls->rect.min.y, 0.0f, 1e-3);
        EXPECT_NEAR(controls->rect.max.x - controls->rect.min.x, w, 1e-3);
        EXPECT_NEAR(wheel->rect.center().x, 0.13f * w, 1e-3);
        EXPECT_NEAR(wheel->rect.size().x, 340.0f * scale, 1e-3);
        // The black cover hides all of it.
        EXPECT_NEAR(black->rect.min.x, 0.0f, 1e-3);
        EXPECT_NEAR(black->rect.min.y, 0.0f, 1e-3);
        EXPECT_NEAR(black->rect.max.x, w, 1e-3);
        EXPECT_NEAR(black->rect.max.y, h, 1e-3);
    }
}

}  // namespace
}  // namespace owl
