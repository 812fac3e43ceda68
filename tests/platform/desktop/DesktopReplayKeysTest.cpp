// A replay watched in a window, through real SDL key events on a virtual display: P stops the
// game's clock and starts it again, R steps the speed from 1x to 2x, 4x and back to 1x (the
// pictures 1, 2 and 4 frames apart), Escape leaves, and a playback left alone ends where the
// recorded run ended. The line at the bottom names the keys and the speed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "app/ReplayFile.h"
#include "app/ReplayStartup.h"
#include "app/ReplayViewer.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "desktop/DesktopDevices.h"
#include "platform/desktop/DrivingWindow.h"
#include "scenes/BusCatalog.h"
#include "scenes/BusTemplates.h"
#include "scenes/CityPlan.h"
#include "scenes/LevelCatalog.h"
#include "shell/AnimatorStates.h"
#include "shell/GameServices.h"
#include "ui/Text.h"

namespace owl {
namespace {

// The window as the desktop platform runs it, on the playback's own clock (the recorded
// frames' lengths), with a hook before each poll for the keys a test presses.
class WindowPlatform : public Platform {
  public:
    static constexpr std::size_t kDrawnPictures = 150;

    explicit WindowPlatform(Engine& game)
        : devices_(game, {1280, 720, false, false, "Owl Route replay keys test", "",
                          animState::panelSlide()}),
          shown_(&game) {}
    bool open() { return devices_.open(); }
    [[nodiscard]] const std::string& error() const { return devices_.error(); }

    // Called with the number of pictures shown so far, before each poll.
    std::function<void(int pictures)> beforePoll;
    // The game time and the key line of every picture shown.
    std::vector<double> pictureTimes;
    std::vector<std::string> keyLines;
    [[nodiscard]] Engine* shown() const { return shown_; }

    PlayerInput pollInput() override {
        if (beforePoll) beforePoll(static_cast<int>(pictureTimes.size()));
        return devices_.poll();
    }
    std::optional<double> frameSeconds() override { return std::nullopt; }
    void mixAudio() override {}
    void present() override {
        // The pictures round the keys pressed are drawn; the rest of the run only counted, so
        // the whole level plays in seconds on a software rasteriser.
        if (pictureTimes.size() < kDrawnPictures) {
            (void)devices_.draw(0.5f, true);
            devices_.endPicture();
        }
        pictureTimes.push_back(shown_->time().gameTime());
        const SceneObject* line = shown_->find("replayKeys");
        const Text* text = line ? line->getComponent<Text>() : nullptr;
        keyLines.push_back(text ? text->text() : "");
    }
    bool requestScreenshot(const std::string&, std::string&) override { return false; }
    void showEngine(Engine& engine) override {
        shown_ = &engine;
        devices_.useEngine(engine);
    }

  private:
    desktop::DesktopDevices devices_;
    Engine* shown_;
};

void tap(SDL_Keycode key, SDL_Scancode where) {
    test::DrivingWindow::pushKey(key, where, true);
    test::DrivingWindow::pushKey(key, where, false);
}

struct Watched {
    bool played = false;
    std::string refused, err;
    WindowPlatform* platform = nullptr;
};

class DesktopReplayKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_ = std::make_unique<Engine>(EngineConfig{});
        registerGameServices(*game_, {});
        platform_ = std::make_unique<WindowPlatform>(*game_);
        if (!platform_->open()) GTEST_SKIP() << "no window: " << platform_->error();
        useBusCatalog(BusCatalog::load(BusCatalog::defaultPath()).catalog);
        const ReplayFile::Loaded loaded = ReplayFile::load(
            std::string(OWL_SOURCE_DIR) + "/tests/data/replays/level-01.owlreplay");
        ASSERT_EQ(loaded.error, "");
        replay_ = loaded.replay;
        data_.ads = AdsConfig::load(AdsConfig::defaultPath()).config;
        data_.ui = UiLayoutFile::load(UiLayoutFile::defaultPath()).layout;
        data_.levels = std::make_shared<const LevelCatalog>(
            LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath())
                .catalog);
        data_.dataDigest = gameDataDigest(RunOptions{});
    }

    // Plays the committed replay in the window with these keys tapped before the given
    // pictures.
    bool watch(const std::map<int, SDL_Keycode>& keys, std::string& err) {
        platform_->beforePoll = [&keys, done = std::map<int, bool>{}](int pictures) mutable {
            if (const auto at = keys.find(pictures); at != keys.end() && !done[pictures]) {
                done[pictures] = true;
                tap(at->second, SDL_GetScancodeFromKey(at->second));
            }
        };
        std::ostringstream errors;
        ReplayViewer viewer(*game_, data_, "/nonexistent", nullptr, true, errors);
        std::string refused;
        const bool played = viewer.play(replay_, *platform_, refused);
        err = errors.str() + refused;
        return played;
    }

    std::unique_ptr<Engine> game_;
    std::unique_ptr<WindowPlatform> platform_;
    Replay replay_;
    ReplayViewer::GameData data_;
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(DesktopReplayKeysTest, PauseAndTheSpeedsThenTheRunEndsWhereItShould) {
    // P at picture 20 and again at 40; R at 60 (2x), 80 (4x), 100 (1x); then 4x to the end.
    const std::map<int, SDL_Keycode> keys = {{20, SDLK_p}, {40, SDLK_p},  {60, SDLK_r},
                                             {80, SDLK_r}, {100, SDLK_r}, {120, SDLK_r},
                                             {121, SDLK_r}};
    std::string err;
    ASSERT_TRUE(watch(keys, err)) << err;
    // No line about the playback going another way: the bus ended where the recorded run's did.
    EXPECT_EQ(err, "");
    EXPECT_EQ(platform_->shown(), game_.get()) << "the game was not shown again";
    const auto& t = platform_->pictureTimes;
    ASSERT_GT(t.size(), 130u);
    const auto step = [&](std::size_t at) { return (t[at + 1] - t[at]) / kFrame; };
    EXPECT_NEAR(step(10), 1.0, 1e-3);
    // Paused: the clock stands still while the pictures go on.
    EXPECT_EQ(t[25], t[35]);
    EXPECT_NEAR(step(50), 1.0, 1e-3);
    EXPECT_NEAR(step(70), 2.0, 1e-3);
    EXPECT_NEAR(step(90), 4.0, 1e-3);
    EXPECT_NEAR(step(110), 1.0, 1e-3);
    EXPECT_NEAR(step(130), 4.0, 1e-3);
    // The whole run was played (the last picture within a 4x step of its end).
    EXPECT_NEAR(t.back() / kFrame, replay_.level.endFrame, 4.0);
    const auto& lines = platform_->keyLines;
    EXPECT_EQ(lines[10], "REPLAY 1x     P: PAUSE     R: SPEED     ESC: LEAVE");
    EXPECT_EQ(lines[30], "REPLAY PAUSED     P: PAUSE     R: SPEED     ESC: LEAVE");
    EXPECT_EQ(lines[70], "REPLAY 2x     P: PAUSE     R: SPEED     ESC: LEAVE");
    EXPECT_EQ(lines[90], "REPLAY 4x     P: PAUSE     R: SPEED     ESC: LEAVE");
}

TEST_F(DesktopReplayKeysTest, EscapeLeavesThePlaybackForTheGame) {
    std::string err;
    ASSERT_TRUE(watch({{30, SDLK_ESCAPE}}, err)) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(platform_->shown(), game_.get());
    ASSERT_LE(platform_->pictureTimes.size(), 33u);
    EXPECT_LT(platform_->pictureTimes.back() / kFrame, 40.0);
}

}  // namespace
}  // namespace owl
