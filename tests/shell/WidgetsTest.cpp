// The shared widget steps: panels show and hide with their animation, and every step leaves a
// missing object, or one without the component it works on, alone.
#include <gtest/gtest.h>

#include <functional>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "shell/Widgets.h"
#include "support/TestEngine.h"
#include "ui/Animator.h"

namespace owl {
namespace {

using test::TestEngine;

// A hidden panel stays active, so activeSelf() alone does not tell whether it is shown; the
// animator's state does.
TEST(WidgetsTest, ShowActivatesAndPlaysMenuOnAndHideLeavesThePanelActive) {
    // Filled in by the scene's builder, which captures it by reference, so it is null until
    // startScene(0) has run.
    SceneObject* panel = nullptr;
    TestEngine engine({{0, [&](Engine& e) {
                            panel = &e.createObject("panel");
                            panel->addComponent<Animator>();
                            // Starting inactive makes the first check below depend on showPanel
                            // having activated the object.
                            panel->setActive(false);
                        }}});
    engine->startScene(0);
    showPanel(panel);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->getComponent<Animator>()->state(), "Menu On");
    hidePanel(panel);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->getComponent<Animator>()->state(), "Menu Off");
}

// Each step runs once on null and once on an object with no components; getting through the loop
// without a crash is most of the test.
TEST(WidgetsTest, EveryStepLeavesAMissingObjectOrComponentAlone) {
    SceneObject* bare = nullptr;
    TestEngine engine({{0, [&](Engine& e) { bare = &e.createObject("bare"); }}});
    engine->startScene(0);
    const std::function<void(SceneObject*)> steps[] = {
        [](SceneObject* o) { setActive(o, true); },
        [](SceneObject* o) { playState(o, "Menu On"); },
        [](SceneObject* o) { showPanel(o); },
        [](SceneObject* o) { hidePanel(o); },
        [](SceneObject* o) { setOverlayAlpha(o, 0.5f); },
        [](SceneObject* o) { setText(o, "UNLOCKED"); },
        [](SceneObject* o) { setInteractable(o, false); },
        [](SceneObject* o) { setFill(o, 0.5f); },
        [](SceneObject* o) { setSliderValue(o, 0.5f); },
    };
    for (const auto& step : steps) {
        step(nullptr);
        step(bare);
    }
    // With no overlay to read, the alpha falls back to 1, even though a step has just tried to set
    // 0.5 on the bare object.
    EXPECT_EQ(overlayAlpha(nullptr), 1.0f);
    EXPECT_EQ(overlayAlpha(bare), 1.0f);
    // A step must not add the component it fails to find.
    EXPECT_TRUE(bare->components().empty());
    const std::vector<ObjectRef> list{ObjectRef(bare)};
    EXPECT_EQ(entryAt(list, 0), bare);
    // With one entry, index 0 is the whole valid range; -1 and 1 lie just outside either end and
    // must give null.
    EXPECT_EQ(entryAt(list, -1), nullptr);
    EXPECT_EQ(entryAt(list, 1), nullptr);
}

}  // namespace
}  // namespace owl
