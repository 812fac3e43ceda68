// Where widgets land on the window, and how panel animations move and hide them.
#include "platform/UiLayout.h"

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/RectLayout.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// Builds small scenes in a test engine, asks UiLayout for the rectangles at a given window size
// and compares them with positions worked out by hand, y growing upwards. Elements are looked up
// by object name; null means that no element has that name. The pointer leads into the vector
// passed in, so that vector has to outlive it. A layout is a snapshot, so the animation test lays
// out again after running the engine.
const UiElement* elementNamed(const std::vector<UiElement>& elements, const std::string& name) {
    for (const UiElement& e : elements)
        if (e.object->name() == name) return &e;
    return nullptr;
}

TEST(UiLayout, PlacesRectsFromAnchorOffsetAndSizeScaledToTheWindow) {
    test::TestEngine engine({{0, [](Engine& e) {
        SceneObject& canvas = e.createObject("Canvas");
        SceneObject& panel = canvas.addChild("panel");
        panel.addComponent<RectLayout>(Vec2(1.0f, 0.0f), Vec2(-200, 100), Vec2(400, 200));
        panel.addChild("inner").addComponent<RectLayout>(Vec2(0.0f, 1.0f), Vec2(0, 0),
                                                         Vec2(100, 50));
        SceneObject& hidden = canvas.addChild("hidden");
        hidden.addComponent<RectLayout>();
        // Being inactive keeps this object out of the layout, so two elements are expected
        // although three objects have a RectLayout.
        hidden.setActive(false);
    }}});
    engine->startScene(0);
    struct Case {
        int width, height;
        float scale;
    };
    // 1280x720 scales by 2/3; a wide window is limited by its height.
    for (const Case c : {Case{1920, 1080, 1.0f}, Case{1280, 720, 2.0f / 3.0f},
                         Case{2560, 1080, 1.0f}}) {
        const auto elements = UiLayout::layout(*engine, c.width, c.height);
        ASSERT_EQ(elements.size(), 2u);
        const UiElement* panel = elementNamed(elements, "panel");
        ASSERT_NE(panel, nullptr);
        // The anchor picks the bottom-right corner, and the offset is scaled before it is added:
        // at 1280x720 the centre is 1280 - 200 * 2/3 = 1146.7 across and 66.7 up.
        const Vec2 centre(c.width - 200 * c.scale, 100 * c.scale);
        EXPECT_NEAR(panel->rect.center().x, centre.x, 1e-3);
        EXPECT_NEAR(panel->rect.center().y, centre.y, 1e-3);
        EXPECT_NEAR(panel->rect.size().x, 400 * c.scale, 1e-3);
        const UiElement* inner = elementNamed(elements, "inner");
        ASSERT_NE(inner, nullptr);
        // Anchored at its parent's top-left corner.
        EXPECT_NEAR(inner->rect.center().x, panel->rect.min.x, 1e-3);
        EXPECT_NEAR(inner->rect.center().y, panel->rect.max.y, 1e-3);
        EXPECT_FALSE(panel->sliding);
        EXPECT_FLOAT_EQ(panel->alpha, 1.0f);
    }
}

TEST(UiLayout, MenuOnSlidesInAndMenuOffSlidesAwayButStaysActive) {
    test::TestEngine engine({{0, [](Engine& e) {
        SceneObject& panel = e.createObject("panel");
        panel.addComponent<RectLayout>(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(400, 400));
        panel.addComponent<Animator>();
        panel.addChild("button").addComponent<RectLayout>();
    }}});
    engine->startScene(0);
    SceneObject* panel = engine->find("panel");
    Animator* animator = panel->getComponent<Animator>();

    animator->play("Menu On");
    // No frame has run since play, so this is the start of the slide. At rest the panel's top
    // would be at 540 + 200 = 740.
    auto start = UiLayout::layout(*engine, 1920, 1080);
    EXPECT_LT(elementNamed(start, "panel")->rect.max.y, 540.0f);  // still below, coming in
    // The Animator is on the panel, but its child takes part in the slide.
    EXPECT_TRUE(elementNamed(start, "button")->sliding);
    engine.seconds(UiLayout::kSlideSeconds + 0.05);
    auto shown = UiLayout::layout(*engine, 1920, 1080);
    EXPECT_NEAR(elementNamed(shown, "panel")->rect.center().y, 540.0f, 1e-3);
    EXPECT_NEAR(elementNamed(shown, "button")->rect.center().y, 540.0f, 1e-3);
    EXPECT_FALSE(elementNamed(shown, "button")->sliding);

    animator->play("Menu Off");
    // The extra 0.05 s puts the check past the end of the slide.
    engine.seconds(UiLayout::kSlideSeconds + 0.05);
    auto gone = UiLayout::layout(*engine, 1920, 1080);
    // Sliding away leaves the object active, so the layout still lists its button.
    EXPECT_TRUE(panel->activeSelf());
    const UiElement* button = elementNamed(gone, "button");
    ASSERT_NE(button, nullptr);
    EXPECT_LE(button->rect.max.y, 0.0f);  // off the bottom of the window
    EXPECT_FLOAT_EQ(button->alpha, 0.0f);
    EXPECT_TRUE(button->sliding);  // so it cannot be pressed where it no longer shows
}

}  // namespace
}  // namespace owl
