// Where widgets land on the window, and how panel animations move and hide them.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/AnimatorStates.h"
#include "support/TestEngine.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectLayout.h"
#include "ui/ScrollArea.h"
#include "ui/Scrollbar.h"
#include "ui/UiLayout.h"

namespace owl {
namespace {

// Builds small scenes in a test engine and checks the window rectangles, clipping, scrolling and
// presses worked out from them. Starting scene 0 runs the builder, UiLayout::layout turns the
// active objects that have a RectLayout into a flat list of elements in window pixels with y
// pointing up, and the drag and press functions work on that list. The list is a snapshot, so a
// test lays out again after changing a panel, a scrollbar or the time. The lookup here gives the
// first element of a name, or null, and its pointer lasts only as long as the list.
const UiElement* elementNamed(const std::vector<UiElement>& elements, const std::string& name) {
    for (const UiElement& e : elements)
        if (e.object->name() == name) return &e;
    return nullptr;
}

TEST(UiLayout, PlacesRectsFromAnchorOffsetAndSizeScaledToTheWindow) {
    test::TestEngine engine({{0, [](Engine& e) {
                                  SceneObject& canvas = e.createObject("Canvas");
                                  SceneObject& panel = canvas.addChild("panel");
                                  // The anchor is a fraction of the parent's rect, while offset
                                  // and size are in units of a 1920x1080 window. This panel's
                                  // centre is 200 units left of the bottom right corner and 100
                                  // above it.
                                  panel.addComponent<RectLayout>(Vec2(1.0f, 0.0f), Vec2(-200, 100),
                                                                 Vec2(400, 200));
                                  panel.addChild("inner").addComponent<RectLayout>(
                                      Vec2(0.0f, 1.0f), Vec2(0, 0), Vec2(100, 50));
                                  SceneObject& hidden = canvas.addChild("hidden");
                                  hidden.addComponent<RectLayout>();
                                  hidden.setActive(false);
                              }}});
    engine->startScene(0);
    struct Case {
        int width, height;
        float scale;
    };
    // 1280x720 scales by 2/3; a wide window is limited by its height.
    for (const Case c :
         {Case{1920, 1080, 1.0f}, Case{1280, 720, 2.0f / 3.0f}, Case{2560, 1080, 1.0f}}) {
        // The scale is the smaller of width/1920 and height/1080. At 2560x1080 that is min(1.33,
        // 1) = 1, so the panel keeps its 400x200 size and its centre moves to x = 2560 - 200 =
        // 2360.
        const auto elements = UiLayout::layout(*engine, c.width, c.height, animState::panelSlide());
        // Just panel and inner: the canvas has no RectLayout and the hidden object is inactive.
        ASSERT_EQ(elements.size(), 2u);
        const UiElement* panel = elementNamed(elements, "panel");
        ASSERT_NE(panel, nullptr);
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
                                  panel.addComponent<RectLayout>(Vec2(0.5f, 0.5f), Vec2(0, 0),
                                                                 Vec2(400, 400));
                                  panel.addComponent<Animator>();
                                  panel.addChild("button").addComponent<RectLayout>();
                              }}});
    engine->startScene(0);
    SceneObject* panel = engine->find("panel");
    Animator* animator = panel->getComponent<Animator>();

    animator->play("Menu On");
    auto start = UiLayout::layout(*engine, 1920, 1080, animState::panelSlide());
    // At rest the 400-high panel would reach up to 540 + 200 = 740, so a top below 540 shows that
    // it starts lower down.
    EXPECT_LT(elementNamed(start, "panel")->rect.max.y, 540.0f);  // still below, coming in
    // The button has no Animator of its own; it takes the sliding state, and later the alpha, from
    // the panel above it.
    EXPECT_TRUE(elementNamed(start, "button")->sliding);
    // A little more than the slide's length, so the checks see its end and not its last frame.
    engine.seconds(UiLayout::kSlideSeconds + 0.05);
    auto shown = UiLayout::layout(*engine, 1920, 1080, animState::panelSlide());
    EXPECT_NEAR(elementNamed(shown, "panel")->rect.center().y, 540.0f, 1e-3);
    EXPECT_NEAR(elementNamed(shown, "button")->rect.center().y, 540.0f, 1e-3);
    EXPECT_FALSE(elementNamed(shown, "button")->sliding);

    animator->play("Menu Off");
    engine.seconds(UiLayout::kSlideSeconds + 0.05);
    auto gone = UiLayout::layout(*engine, 1920, 1080, animState::panelSlide());
    // Sliding away does not deactivate the panel, so its elements stay in the list and have to be
    // kept from presses by other means.
    EXPECT_TRUE(panel->activeSelf());
    const UiElement* button = elementNamed(gone, "button");
    ASSERT_NE(button, nullptr);
    EXPECT_LE(button->rect.max.y, 0.0f);  // off the bottom of the window
    EXPECT_FLOAT_EQ(button->alpha, 0.0f);
    EXPECT_TRUE(button->sliding);  // so it cannot be pressed where it no longer shows
}

// A list 1000 x 200 in the middle of a 1920 x 1080 window and a wide scrollbar below it. Wide:
// ten 200-wide items 300 apart from 50 in (content 50..2950, and the 50 margin again: range 2000).
// Tall: six 100-high items 150 apart from the top (range 900 - 200 + 50 = 750).
struct ListScene {
    // Chooses between a horizontal list and a vertical one; the bar's long side follows it.
    bool wide;
    // Lets a ListScene stand where the other tests pass a lambda as the scene's builder.
    void operator()(Engine& e) const {
        SceneObject& list = e.createObject("list");
        list.addComponent<RectLayout>(Vec2(0.5f), Vec2(0), Vec2(1000, 200));
        SceneObject& bar = e.createObject("bar");
        bar.addComponent<RectLayout>(Vec2(0.5f, 0.2f), Vec2(0),
                                     wide ? Vec2(1000, 20) : Vec2(20, 1000));
        // The area holds a pointer to the bar's Scrollbar, which is why the bar is created before
        // this line.
        list.addComponent<ScrollArea>(&bar.addComponent<Scrollbar>());
        // Wide: the last item's centre is 150 + 300 * 9 = 2850 from the left, so its right edge is
        // at 2950. Tall: the last centre is 100 + 150 * 5 = 850 below the top, so its lower edge
        // is at 900.
        for (int i = 0; i < (wide ? 10 : 6); ++i) {
            SceneObject& item = list.addChild("item" + std::to_string(i));
            if (wide)
                item.addComponent<RectLayout>(Vec2(0, 0.5f), Vec2(150 + 300 * i, 0),
                                              Vec2(200, 200));
            else
                item.addComponent<RectLayout>(Vec2(0.5f, 1), Vec2(0, -100 - 150 * i),
                                              Vec2(1000, 100));
            item.addChild("label").addComponent<RectLayout>(Vec2(0.5f), Vec2(0), Vec2(50, 50));
        }
    }
};

TEST(UiLayout, AScrollAreaMovesItsContentByTheScrollbarAndClipsItToItsRect) {
    // The list's rect in the window: 1000x200 around (960, 540).
    const UiRect view{{460, 440}, {1460, 640}};
    struct Case {
        bool wide;
        float value;
        Vec2 firstItemCentre;
    };
    // Wide content starts at value 0 and moves left by value * 2000: item0 is centred at 460 + 150
    // = 610, and at -390 for 0.5. Tall content is at its top at value 1 and moves up by (1 -
    // value) * 750, so 0.2 gives 0.8 * 750 = 600.
    for (const Case c :
         {Case{true, 0.0f, {610, 540}}, Case{true, 0.5f, {610 - 1000, 540}},
          Case{true, 1.0f, {610 - 2000, 540}}, Case{false, 1.0f, {960, 540}},
          Case{false, 0.0f, {960, 540 + 750}}, Case{false, 0.2f, {960, 540 + 600}}}) {
        SCOPED_TRACE(::testing::Message() << (c.wide ? "wide " : "tall ") << c.value);
        test::TestEngine engine({{0, ListScene{c.wide}}});
        engine->startScene(0);
        engine->find("bar")->getComponent<Scrollbar>()->setValue(c.value);
        const auto elements = UiLayout::layout(*engine, 1920, 1080, animState::panelSlide());
        const UiElement* list = elementNamed(elements, "list");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->horizontal, c.wide);
        EXPECT_NEAR(list->scrollRange, c.wide ? 2000.0f : 750.0f, 1e-3);
        EXPECT_NEAR(list->rect.center().y, 540.0f, 1e-3);  // the list itself stays put
        const UiElement* item = elementNamed(elements, "item0");
        EXPECT_NEAR(item->rect.center().x, c.firstItemCentre.x, 1e-3);
        EXPECT_NEAR(item->rect.center().y, c.firstItemCentre.y, 1e-3);
        // Every item and its children are cut to the list; the list and its bar are not.
        for (const UiElement& e : elements) {
            const bool inside = e.object != list->object && e.object->name() != "bar";
            // A clip equal to the whole window means that nothing is cut.
            EXPECT_EQ(e.clip.min, inside ? view.min : Vec2(0)) << e.object->name();
            EXPECT_EQ(e.clip.max, inside ? view.max : Vec2(1920, 1080)) << e.object->name();
        }
        // The labels share one name, so a lookup by name could return another item's; the parent
        // tells them apart.
        const UiElement* label =
            &*std::find_if(elements.begin(), elements.end(),
                           [&](const UiElement& e) { return e.object->parent() == item->object; });
        EXPECT_EQ(label->rect.center(), item->rect.center());
        // A label scrolled out of view must not take presses. In the wide list at 0.5 its centre
        // is at x = -390, outside the view, so hit() is false even at the label's own centre.
        EXPECT_EQ(label->hit(label->rect.center()), view.contains(label->rect.center()));
        const UiElement* bar = elementNamed(elements, "bar");
        // The handle's share of the bar is the visible length over the whole content length,
        // margins included: 1000 of 3000, or 200 of 950.
        EXPECT_NEAR(bar->handleFraction, c.wide ? 1000.0f / 3000.0f : 200.0f / 950.0f, 1e-4);
    }
}

TEST(UiLayout, DraggingAListOrItsScrollbarGivesTheValueUnderThePointer) {
    test::TestEngine engine({{0, ListScene{true}}});
    engine->startScene(0);
    const auto elements = UiLayout::layout(*engine, 1920, 1080, animState::panelSlide());
    const UiElement& list = *elementNamed(elements, "list");
    // The content follows the pointer: pulling it left by 200 px shows a tenth more.
    EXPECT_NEAR(UiLayout::scrollValueAfterDrag(list, 0.5f, {-200, 40}), 0.6f, 1e-5);
    // The range is 2000, so 200 px to the right is 200 / 2000 = 0.1 less. The sideways list
    // ignored the 40 px of upward movement above.
    EXPECT_NEAR(UiLayout::scrollValueAfterDrag(list, 0.5f, {200, 0}), 0.4f, 1e-5);
    // 0.9 + 1000 / 2000 would be 1.4; the value stops at 1.
    EXPECT_EQ(UiLayout::scrollValueAfterDrag(list, 0.9f, {-1000, 0}), 1.0f);

    const UiElement& bar = *elementNamed(elements, "bar");
    for (const float value : {0.0f, 0.3f, 1.0f}) {
        // A third of the 1000 px bar is a handle of about 333 px, which leaves about 667 px of
        // travel. The handle has to stay within the bar at both ends.
        const UiRect handle = UiLayout::scrollbarHandle(bar, value);
        EXPECT_NEAR(handle.size().x, 1000.0f * bar.handleFraction, 1e-3);
        EXPECT_GE(handle.min.x, bar.rect.min.x - 1e-3);
        EXPECT_LE(handle.max.x, bar.rect.max.x + 1e-3);
        // The two functions are inverses at the handle's centre, so a pointer there gives back the
        // value the handle was drawn for.
        EXPECT_NEAR(UiLayout::scrollbarValueAt(bar, handle.center()), value, 1e-5);
    }
    // Left of the bar the value stops at 0 instead of going negative. The pointer's y of 0 is
    // below the bar as well, and makes no difference.
    EXPECT_EQ(UiLayout::scrollbarValueAt(bar, {bar.rect.min.x - 50, 0}), 0.0f);
}

TEST(UiLayout, APressLandsOnTheTopmostButtonOrOnWhatCoversTheScreen) {
    test::TestEngine engine(
        {{0, [](Engine& e) {
              SceneObject& canvas = e.createObject("Canvas");
              // As large as the window but with neither Image nor Button, so a press on its empty
              // part lands on nothing.
              canvas.addComponent<RectLayout>(Vec2(0.5f), Vec2(0), Vec2(1920, 1080));
              SceneObject& play = canvas.addChild("play");
              play.addComponent<RectLayout>(Vec2(0.5f), Vec2(0), Vec2(400, 100));
              play.addComponent<Button>();
              // A lock drawn on the button is pressed as the button.
              SceneObject& lock = play.addChild("lock");
              lock.addComponent<RectLayout>(Vec2(0.5f), Vec2(0), Vec2(50, 50));
              lock.addComponent<Image>(Color{1, 1, 0, 1});
              // A label alone covers nothing.
              canvas.addChild("label").addComponent<RectLayout>(Vec2(0.5f), Vec2(0),
                                                                Vec2(1920, 1080));
              // Added after the button and so on top of it, it starts inactive and takes no
              // presses until the test switches it on.
              SceneObject& panel = canvas.addChild("panel");
              panel.addComponent<RectLayout>(Vec2(0.5f), Vec2(0), Vec2(1000, 500));
              panel.addComponent<Image>(Color{0, 0, 0, 0.9f});
              panel.setActive(false);
          }}});
    engine->startScene(0);
    // Lays out anew on each call, so that a panel switched on in between is seen. It returns the
    // name because the element itself goes away with the local list.
    auto pressedAt = [&](Vec2 at) {
        const auto elements = UiLayout::layout(*engine, 1920, 1080, animState::panelSlide());
        const UiElement* hit = UiLayout::pressedAt(elements, at);
        return hit ? hit->object->name() : std::string("nothing");
    };
    // The lock spans x 935 to 985 and the button 760 to 1160, so middle is on both and buttonEdge
    // on the button alone. The blank point lies above the button, whose top is at 590, but inside
    // the panel's 290 to 790.
    const Vec2 middle(960, 540), buttonEdge(1100, 540), blank(960, 700);
    EXPECT_EQ(pressedAt(middle), "play");
    EXPECT_EQ(pressedAt(buttonEdge), "play");
    EXPECT_EQ(pressedAt(blank), "nothing");
    // Children count from 0 in the order they were added: play, label, panel. The lock belongs to
    // play and is not counted.
    engine->find("Canvas")->child(2)->setActive(true);
    EXPECT_EQ(pressedAt(middle), "panel");
    EXPECT_EQ(pressedAt(blank), "panel") << "its blank part covers too";
    EXPECT_EQ(pressedAt(Vec2(100, 100)), "nothing");
    const auto elements = UiLayout::layout(*engine, 1920, 1080, animState::panelSlide());
    // The button is still active and in the list, but the panel now covers its centre.
    EXPECT_FALSE(UiLayout::pressableAtCentre(elements, *engine->find("play")));
}

}  // namespace
}  // namespace owl
