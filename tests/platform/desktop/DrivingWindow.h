#pragma once
// The driving scene in a window on a virtual display, its devices polled as the desktop runner
// polls them: real SDL events (keys, pad buttons, the mouse, fingers) pushed, then frames run.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopSession.h"
#include "desktop/DesktopWindow.h"
#include "driving/GameplayManager.h"
#include "physics/KeyBindings.h"
#include "physics/PlayerActions.h"
#include "render/ActiveCamera.h"
#include "render/Camera.h"
#include "shell/AnimatorStates.h"
#include "support/ShippedGame.h"
#include "ui/UiLayout.h"

namespace owl::test {

class DrivingWindow {
  public:
    static constexpr int kWidth = 1280, kHeight = 720;

    explicit DrivingWindow(const KeyBindings& keys = {}, const char* title = "Owl Route test")
        : window_({kWidth, kHeight, false, false, title}) {
        if (!window_.open()) return;
        engine_ = makeShippedGame();
        input_ = std::make_unique<desktop::DesktopInput>(*engine_, window_);
        input_->setKeyBindings(keys);
        engine_->startScene(2);
        // The story lines are read out before the on-screen controls come up.
        frames(12 * 60);
    }
    [[nodiscard]] bool open() const { return engine_ != nullptr; }
    [[nodiscard]] const std::string& error() const { return window_.error(); }
    Engine& engine() { return *engine_; }

    // Frames as the desktop runner runs them: the devices first, then the game, then the layout
    // the next presses are hit-tested against.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            PlayerActions::of(*engine_)->deliver(input_->poll(elements_), *engine_);
            engine_->frame();
            elements_ = UiLayout::layout(*engine_, kWidth, kHeight, animState::panelSlide());
        }
    }
    // The named element as last laid out; null when it is not.
    [[nodiscard]] const UiElement* element(const std::string& name) const {
        for (const UiElement& e : elements_)
            if (e.object->name() == name) return &e;
        return nullptr;
    }
    // A finger going down or up at a share of the window's width and height (from the top
    // left), then a frame.
    void finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        SDL_PushEvent(&e);
        frames(1);
    }
    // The window pixel at the middle of the named element, offset in pixels.
    [[nodiscard]] SDL_Point centreOf(const std::string& name, float dx = 0, float dy = 0) const {
        for (const UiElement& e : elements_)
            if (e.object->name() == name) {
                const Vec2 c = e.rect.center();
                // The layout counts up from the bottom, the window down from the top.
                return {static_cast<int>(std::lround(c.x + dx)),
                        kHeight - static_cast<int>(std::lround(c.y + dy))};
            }
        ADD_FAILURE() << name << " is not laid out";
        return {0, 0};
    }
    static void mouse(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        if (type == SDL_MOUSEMOTION) {
            e.motion = {type, 0, 0, 0, SDL_BUTTON_LMASK, at.x, at.y, 0, 0};
        } else {
            e.button.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        SDL_PushEvent(&e);
    }
    // A click of the mouse at the middle of the named element: down, a frame, up, a frame.
    void click(const std::string& name) {
        const SDL_Point at = centreOf(name);
        mouse(SDL_MOUSEBUTTONDOWN, at);
        frames(1);
        mouse(SDL_MOUSEBUTTONUP, at);
        frames(1);
    }
    // A key going down or up as the keyboard reports it (by symbol, and by place when given).
    static void pushKey(SDL_Keycode key, SDL_Scancode where, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = where;
        SDL_PushEvent(&e);
    }
    // A key going down or up, then a frame.
    void key(SDL_Keycode key, SDL_Scancode where, bool down) {
        pushKey(key, where, down);
        frames(1);
    }
    void key(SDL_Keycode key, bool down) { this->key(key, SDL_SCANCODE_UNKNOWN, down); }
    // A pad button going down or up, then a frame.
    void pad(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
        frames(1);
    }
    // The camera the frame is seen through, by its object's name.
    [[nodiscard]] std::string view() const {
        const Camera* camera = engine_->findService<ActiveCamera>()->current();
        return camera ? camera->object().name() : "";
    }
    [[nodiscard]] Vec3 busPosition() const {
        return GameplayManager::instance->spawnedBus->position();
    }

  private:
    desktop::DesktopSession session_;
    desktop::DesktopWindow window_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<desktop::DesktopInput> input_;
    std::vector<UiElement> elements_;
};

}  // namespace owl::test
