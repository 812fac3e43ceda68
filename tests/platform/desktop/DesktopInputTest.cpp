// The on-screen driving controls through the real pointer path: SDL mouse and touch events at
// the places the pedals, the horn and the steering wheel are laid out, in a window on a virtual
// display; and the controls drawn once the player touches, with the keys' hints in their place
// while the keys drive.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopSession.h"
#include "desktop/DesktopWindow.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "physics/DrivingInput.h"
#include "physics/PhysicsWorld.h"
#include "physics/PlayerActions.h"
#include "platform/desktop/DrivingWindow.h"
#include "scenes/AdsConfig.h"
#include "scenes/CityPlan.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/AnimatorStates.h"
#include "shell/GameServices.h"
#include "support/ShippedGame.h"
#include "ui/Animator.h"
#include "ui/UiLayout.h"

namespace owl {
namespace {

// The window's title names the test.
class DrivingWindow : public test::DrivingWindow {
  public:
    DrivingWindow() : test::DrivingWindow({}, "Owl Route input test") {}
};

TEST(DesktopInputTest, ThePedalsTheHornAndTheWheelDriveThroughThePointer) {
    DrivingWindow game;
    if (!game.open()) GTEST_SKIP() << "no window: " << game.error();
    DrivingInput& input = drivingInput(game.engine());

    // The gas pedal, held for two seconds, drives the bus; letting go lets the throttle off.
    DrivingWindow::mouse(SDL_MOUSEBUTTONDOWN, game.centreOf("throttleButton"));
    game.frames(1);
    EXPECT_EQ(input.throttle, 1.0f);
    game.frames(120);
    EXPECT_EQ(input.throttle, 1.0f);
    DrivingWindow::mouse(SDL_MOUSEBUTTONUP, game.centreOf("throttleButton"));
    game.frames(1);
    EXPECT_EQ(input.throttle, 0.0f);

    // The brake pedal holds the brake while it is pressed.
    DrivingWindow::mouse(SDL_MOUSEBUTTONDOWN, game.centreOf("brakeButton"));
    game.frames(1);
    EXPECT_TRUE(input.brake);
    DrivingWindow::mouse(SDL_MOUSEBUTTONUP, game.centreOf("brakeButton"));
    game.frames(1);
    EXPECT_FALSE(input.brake);

    // The horn sounds while it is held.
    const AudioSource* horn = GameplaySoundController::instance->horn;
    DrivingWindow::mouse(SDL_MOUSEBUTTONDOWN, game.centreOf("hornButton"));
    game.frames(1);
    EXPECT_TRUE(horn->isPlaying());
    DrivingWindow::mouse(SDL_MOUSEBUTTONUP, game.centreOf("hornButton"));
    game.frames(1);
    EXPECT_FALSE(horn->isPlaying());

    // The wheel, grabbed at its right rim and dragged a quarter turn down, steers one way;
    // let go, it springs back to straight ahead.
    const SDL_Point rim = game.centreOf("steeringWheel", 80, 0);
    DrivingWindow::mouse(SDL_MOUSEBUTTONDOWN, rim);
    game.frames(1);
    for (int step = 1; step <= 9; ++step) {
        const float a = -static_cast<float>(step) * 0.1745f;  // 10 degrees a step, clockwise
        DrivingWindow::mouse(SDL_MOUSEMOTION,
                             game.centreOf("steeringWheel", 80 * std::cos(a), 80 * std::sin(a)));
        game.frames(1);
    }
    // Clockwise steers right: a quarter turn of a wheel that turns 450 degrees each way.
    EXPECT_NEAR(input.steer, 90.0f / 450.0f, 0.02f);
    DrivingWindow::mouse(SDL_MOUSEBUTTONUP, game.centreOf("steeringWheel", 0, -80));
    game.frames(120);
    EXPECT_EQ(input.steer, 0.0f);
}

bool paused() {
    const SceneObject* menu = GameplayManager::instance->pauseMenu;
    return menu->activeInHierarchy() &&
           menu->getComponent<Animator>()->state() == animState::kMenuOn;
}

TEST(DesktopInputTest, WhatCoversTheScreenTakesThePointer) {
    DrivingWindow game;
    if (!game.open()) GTEST_SKIP() << "no window: " << game.error();
    GameplayManager& manager = *GameplayManager::instance;

    // Offline, the "NO INTERNET" panel comes up over the driving controls: a press on its
    // blank part does not reach the horn button beneath it.
    const AudioSource* horn = GameplaySoundController::instance->horn;
    game.engine().app().setReachability(NetworkReachability::NotReachable);
    game.frames(30);
    ASSERT_TRUE(manager.connectivityMenu->activeInHierarchy());
    DrivingWindow::mouse(SDL_MOUSEBUTTONDOWN, game.centreOf("hornButton"));
    game.frames(1);
    EXPECT_FALSE(horn->isPlaying());
    DrivingWindow::mouse(SDL_MOUSEBUTTONUP, game.centreOf("hornButton"));
    game.engine().app().setReachability(NetworkReachability::ViaLocalAreaNetwork);
    game.click("okButton");
    game.frames(30);
    DrivingWindow::mouse(SDL_MOUSEBUTTONDOWN, game.centreOf("hornButton"));
    game.frames(1);
    EXPECT_TRUE(horn->isPlaying()) << "the horn button is pressable again";
    DrivingWindow::mouse(SDL_MOUSEBUTTONUP, game.centreOf("hornButton"));
    game.frames(1);

    // The black overlay of the respawn fade covers the pause button.
    game.click("respawnButton");
    game.frames(2);
    ASSERT_TRUE(manager.blackOverlay->activeInHierarchy());
    game.click("pauseButton");
    EXPECT_FALSE(paused());
    game.frames(60);
    game.click("pauseButton");
    ASSERT_TRUE(paused());
    game.frames(60);

    // RESUME under the loading overlay of a scene change does nothing.
    game.click("homeButton");
    ASSERT_TRUE(manager.loadingScreen->activeInHierarchy());
    game.click("resumeButton");
    EXPECT_TRUE(paused());
}

TEST(DesktopInputTest, KeysAndPadButtonsActOnlyOnWhatIsOnScreen) {
    DrivingWindow game;
    if (!game.open()) GTEST_SKIP() << "no window: " << game.error();
    GameplayManager& manager = *GameplayManager::instance;
    const AudioSource* horn = GameplaySoundController::instance->horn;

    // H and the pad's B hold the horn as the on-screen horn button does.
    game.key(SDLK_h, true);
    EXPECT_TRUE(horn->isPlaying());
    game.frames(10);
    EXPECT_TRUE(horn->isPlaying());
    game.key(SDLK_h, false);
    EXPECT_FALSE(horn->isPlaying());
    game.pad(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(horn->isPlaying());
    game.pad(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_FALSE(horn->isPlaying());

    // During the respawn fade P does nothing: the overlay covers the pause button.
    game.key(SDLK_r, true);
    game.key(SDLK_r, false);
    ASSERT_TRUE(manager.blackOverlay->activeInHierarchy());
    game.key(SDLK_p, true);
    game.key(SDLK_p, false);
    EXPECT_FALSE(paused());
    game.frames(60);

    // P pauses; from the pause menu R does not respawn and H does not sound; Esc resumes.
    game.key(SDLK_p, true);
    game.key(SDLK_p, false);
    ASSERT_TRUE(paused());
    game.frames(60);
    game.key(SDLK_r, true);
    game.key(SDLK_r, false);
    EXPECT_FALSE(manager.blackOverlay->activeInHierarchy());
    game.key(SDLK_h, true);
    EXPECT_FALSE(horn->isPlaying());
    game.key(SDLK_h, false);
    game.key(SDLK_ESCAPE, true);
    game.key(SDLK_ESCAPE, false);
    EXPECT_EQ(manager.pauseMenu->getComponent<Animator>()->state(), animState::kMenuOff);
    game.frames(60);
    EXPECT_TRUE(manager.controllerButtons->activeInHierarchy());
}

TEST(DesktopInputTest, TouchControlsAppearOnATouchAndGiveWayToKeyHintsUnderTheKeys) {
    DrivingWindow game;
    if (!game.open()) GTEST_SKIP() << "no window: " << game.error();
    if (SDL_GetNumTouchDevices() > 0) GTEST_SKIP() << "a touch screen always shows them";
    auto drawn = [&](const char* name) {
        const UiElement* e = game.element(name);
        EXPECT_NE(e, nullptr) << name << " is laid out either way";
        return e && !e->hidden;
    };
    // A desktop without a touch screen starts with the hints of the keys and the pad.
    EXPECT_FALSE(drawn("steeringWheel"));
    EXPECT_FALSE(drawn("throttleButton"));
    EXPECT_TRUE(drawn("keyHints"));
    // A finger on the road brings the wheel and pedals up at once.
    game.finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    EXPECT_TRUE(drawn("steeringWheel"));
    EXPECT_TRUE(drawn("brakeButton"));
    EXPECT_TRUE(drawn("hornButton"));
    EXPECT_FALSE(drawn("keyHints"));
    game.finger(SDL_FINGERUP, 0.5f, 0.5f);
    EXPECT_TRUE(drawn("steeringWheel")) << "they stay once the finger is lifted";
    // Driving by the keys hides them again; the window's own keys do not.
    game.key(SDLK_F12, true);
    game.key(SDLK_F12, false);
    EXPECT_TRUE(drawn("steeringWheel"));
    game.key(SDLK_w, true);
    EXPECT_FALSE(drawn("steeringWheel"));
    EXPECT_TRUE(drawn("keyHints"));
    // The keys still drive while the controls are not drawn: they stay shown for the gate.
    EXPECT_TRUE(GameplayManager::instance->controllerButtons->activeInHierarchy());
    game.key(SDLK_w, false);
}

}  // namespace
}  // namespace owl
