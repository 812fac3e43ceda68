// The overlay fade: a first wait, ten steps 0.05 s apart on its clock, and fades in a row
// carrying on from one another's alpha.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "shell/OverlayFade.h"
#include "shell/Widgets.h"
#include "support/TestEngine.h"
#include "ui/Image.h"

namespace owl {
namespace {

using test::TestEngine;

// Fades the overlay by each change in turn, one alpha carried through all of them.
class Fader : public ComponentOf<Fader> {
  public:
    Fader(SceneObject* overlay, std::vector<float> changes, WaitKind clock)
        : overlay_(overlay), changes_(std::move(changes)), clock_(clock) {}
    void onStart() override { startRoutine(run()); }

  private:
    TimedRoutine run() {
        float alpha = overlayAlpha(overlay_);
        for (float change : changes_) co_await fadeOverlay(overlay_, alpha, change, clock_);
    }
    SceneObject* overlay_;
    std::vector<float> changes_;
    WaitKind clock_;
};

struct Change {
    std::int64_t frame;
    float alpha;
};

// Every frame on which the overlay's alpha changed, over `frames` frames at this time scale.
std::vector<Change> fade(std::vector<float> changes, WaitKind clock, float timeScale, int frames) {
    SceneObject* overlay = nullptr;
    TestEngine engine({{0, [&](Engine& e) {
                            overlay = &e.createObject("overlay");
                            overlay->addComponent<Image>(Color{0, 0, 0, 1});
                            e.createObject("fader").addComponent<Fader>(overlay, changes, clock);
                        }}});
    engine->startScene(0);
    engine->time().setTimeScale(timeScale);
    std::vector<Change> seen;
    float last = overlayAlpha(overlay);
    for (int i = 0; i < frames; ++i) {
        engine.frames(1);
        if (overlayAlpha(overlay) == last) continue;
        last = overlayAlpha(overlay);
        seen.push_back({engine->time().frameCount(), last});
    }
    return seen;
}

// The ten steps from `from`, the first on `firstFrame`, three frames (0.05 s) apart.
std::vector<Change> expectedSteps(std::int64_t firstFrame, float from, float change) {
    std::vector<Change> steps;
    for (int k = 1; k <= 10; ++k)
        steps.push_back({firstFrame + 3 * (k - 1), from + change * static_cast<float>(k)});
    return steps;
}

void expectSame(const std::vector<Change>& seen, const std::vector<Change>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].frame, expected[i].frame);
        EXPECT_NEAR(seen[i].alpha, expected[i].alpha, 1e-5f);
    }
}

TEST(OverlayFadeTest, TenStepsAfterAFirstWaitOnTheFadesClock) {
    struct Case {
        const char* name;
        WaitKind clock;
        float timeScale;
        bool runs;
    };
    const Case cases[] = {
        {"game clock", WaitKind::GameSeconds, 1.0f, true},
        {"real clock, time stopped", WaitKind::RealSeconds, 0.0f, true},
        {"game clock, time stopped", WaitKind::GameSeconds, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Change> seen = fade({-0.1f}, c.clock, c.timeScale, 60);
        expectSame(seen, c.runs ? expectedSteps(4, 1.0f, -0.1f) : std::vector<Change>{});
    }
}

TEST(OverlayFadeTest, FadesInARowCarryOnFromTheLastStep) {
    std::vector<Change> expected = expectedSteps(4, 1.0f, -0.1f);
    const std::vector<Change> cover = expectedSteps(34, 0.0f, 0.1f);
    expected.insert(expected.end(), cover.begin(), cover.end());
    expectSame(fade({-0.1f, 0.1f}, WaitKind::GameSeconds, 1.0f, 90), expected);
}

}  // namespace
}  // namespace owl
