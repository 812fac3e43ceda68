// The player's keys and pad buttons in the driving scene: pause and respawn act exactly as a
// tap on their on-screen buttons, and the horn sounds through the horn button only while the
// driving controls are shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "core/Trace.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "physics/PhysicsWorld.h"
#include "physics/PlayerActions.h"
#include "scenes/AdsConfig.h"
#include "scenes/CityPlan.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/AnimatorStates.h"
#include "shell/GameServices.h"
#include "support/ShippedGame.h"
#include "ui/Animator.h"
#include "ui/Button.h"

namespace owl {
namespace {

// The driving scene headless, once the story lines are read and the controls are up.
class DrivingRun {
  public:
    DrivingRun() {
        engine_ = test::makeShippedGame();
        engine_->trace().setListener([this](const std::string& line) { lines.push_back(line); });
        engine_->startScene(2);
        frames(12 * 60);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->frame();
    }
    // Hands the input to the game as the main loop does, before a frame.
    void deliver(const PlayerInput& input) {
        PlayerActions::of(*engine_)->deliver(input, *engine_);
        frames(1);
    }
    void tap(const std::string& handler) {
        Button* target = nullptr;
        engine_->forEach<Button>([&](Button& b) {
            if (!target && b.handler() == handler && b.object().activeInHierarchy()) target = &b;
        });
        ASSERT_NE(target, nullptr) << handler;
        target->press();
        frames(1);
    }
    [[nodiscard]] std::vector<std::string> linesFrom(std::size_t first) const {
        return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
    }
    [[nodiscard]] static bool hornPlaying() {
        return GameplaySoundController::instance->horn->isPlaying();
    }

    std::vector<std::string> lines;

  private:
    std::unique_ptr<Engine> engine_;
};

TEST(DrivingActionBindingsTest, PauseAndRespawnActAsTheirButtons) {
    struct Case {
        const char* handler;
        PlayerInput input;
    };
    for (const Case& c :
         {Case{"PauseButton", {.pause = true}}, Case{"RespawnBus", {.respawn = true}}}) {
        SCOPED_TRACE(c.handler);
        // One run at a time: the game's kept-across-loads objects are one per process.
        std::vector<std::string> expected;
        {
            DrivingRun byButton;
            const std::size_t start = byButton.lines.size();
            byButton.tap(c.handler);
            byButton.frames(60);
            expected = byButton.linesFrom(start);
        }
        EXPECT_FALSE(expected.empty());
        DrivingRun byKey;
        const std::size_t keyStart = byKey.lines.size();
        byKey.deliver(c.input);
        byKey.frames(60);
        EXPECT_EQ(byKey.linesFrom(keyStart), expected);
    }
}

TEST(DrivingActionBindingsTest, TheHornSoundsWhileHeldOnlyWithTheControlsShown) {
    DrivingRun run;
    run.deliver({.horn = true});
    EXPECT_TRUE(DrivingRun::hornPlaying());
    run.deliver({.horn = true});
    EXPECT_TRUE(DrivingRun::hornPlaying());
    run.deliver({});
    EXPECT_FALSE(DrivingRun::hornPlaying());

    // Paused, the driving controls are hidden: the horn key does nothing.
    run.deliver({.pause = true});
    run.deliver({.horn = true});
    EXPECT_FALSE(DrivingRun::hornPlaying());
    run.deliver({});
    EXPECT_FALSE(DrivingRun::hornPlaying());
}

TEST(DrivingActionBindingsTest, PauseResumesFromThePauseMenuButLeavingTheWindowDoesNot) {
    DrivingRun run;
    const auto paused = [] {
        return GameplayManager::instance->pauseMenu->getComponent<Animator>()->state() ==
               animState::kMenuOn;
    };
    run.deliver({.pause = true});
    run.frames(60);
    ASSERT_TRUE(paused());
    // Leaving the window while paused keeps the pause menu up.
    run.deliver({.pause = true, .focusLost = true});
    run.frames(60);
    EXPECT_TRUE(paused());
    // The pause key resumes, as RESUME does: the controls come back half a second later.
    run.deliver({.pause = true});
    EXPECT_FALSE(paused());
    run.frames(30);
    EXPECT_TRUE(GameplayManager::instance->controllerButtons->activeInHierarchy());
    // Leaving the window mid-drive pauses.
    run.deliver({.pause = true, .focusLost = true});
    run.frames(60);
    EXPECT_TRUE(paused());
}

}  // namespace
}  // namespace owl
