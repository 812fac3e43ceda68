// The player's settings through real SDL key events, in a window on a virtual display: the
// camera key switches the driving view, and a key bound in the settings file drives the bus
// while the shipped key it replaced no longer does.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/SettingsFile.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopSession.h"
#include "desktop/DesktopWindow.h"
#include "driving/GameplayManager.h"
#include "physics/PlayerActions.h"
#include "platform/desktop/DrivingWindow.h"
#include "render/ActiveCamera.h"
#include "render/Camera.h"
#include "shell/AnimatorStates.h"
#include "shell/PlayerSettingsService.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"
#include "ui/UiLayout.h"

namespace owl {
namespace {

// The window's title names the test.
class DrivingWindow : public test::DrivingWindow {
  public:
    explicit DrivingWindow(const KeyBindings& keys = {})
        : test::DrivingWindow(keys, "Owl Route settings test") {}
};

TEST(DesktopSettingsTest, TheCameraKeySwitchesTheView) {
    DrivingWindow game;
    if (!game.open()) GTEST_SKIP() << "no window: " << game.error();
    EXPECT_EQ(game.view(), "Main Camera");
    game.key(SDLK_c, SDL_SCANCODE_C, true);
    game.key(SDLK_c, SDL_SCANCODE_C, false);
    EXPECT_EQ(game.view(), "Cockpit Camera");
    EXPECT_EQ(PlayerSettingsService::of(game.engine())->effective().camera, CameraView::Cockpit);
    game.key(SDLK_c, SDL_SCANCODE_C, true);
    game.key(SDLK_c, SDL_SCANCODE_C, false);
    EXPECT_EQ(game.view(), "Main Camera");
}

TEST(DesktopSettingsTest, AKeyBoundInTheSettingsFileDrivesAndTheOldOneNoLonger) {
    test::TempDir dir;
    std::ofstream(dir / "settings.json") << R"({"keys": {"throttle": ["I"]}})";
    const SettingsFile::Read read = SettingsFile::load(dir / "settings.json");
    ASSERT_TRUE(read.badEntries.empty() && read.damaged.empty());
    {
        DrivingWindow game(read.settings.keys);
        if (!game.open()) GTEST_SKIP() << "no window: " << game.error();
        const Vec3 start = game.busPosition();
        game.key(SDLK_i, SDL_SCANCODE_I, true);
        game.frames(120);
        game.key(SDLK_i, SDL_SCANCODE_I, false);
        EXPECT_GT(glm::length(game.busPosition() - start), 2.0f) << "I did not drive the bus";
    }
    DrivingWindow game(read.settings.keys);
    const Vec3 start = game.busPosition();
    for (auto [key, where] : {std::pair{SDLK_w, SDL_SCANCODE_W}, {SDLK_UP, SDL_SCANCODE_UP}}) {
        game.key(key, where, true);
        game.frames(120);
        game.key(key, where, false);
    }
    EXPECT_LT(glm::length(game.busPosition() - start), 0.3f) << "the old throttle keys still drive";
}

}  // namespace
}  // namespace owl
