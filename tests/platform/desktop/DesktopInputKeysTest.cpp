// The player's keys and pad buttons become actions, in a window on a virtual display: what each
// one does is the README's list of keys.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/Application.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopSession.h"
#include "desktop/DesktopWindow.h"

namespace owl {
namespace {

// Fills in the key code and modifiers by hand, because the modifiers decide some cases: Enter with
// KMOD_LALT must give "fullscreen ", while Enter with KMOD_NONE must give nothing.
SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = SDL_PRESSED;
    return e;
}

SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Joins the raised flags in a fixed order, each name followed by a space, so P gives "pause " and
// no flag gives "". Comparing the whole string also catches an extra action raised beside the
// expected one.
std::string actionsOf(const PlayerInput& in) {
    std::string s;
    if (in.pause) s += "pause ";
    if (in.respawn) s += "respawn ";
    if (in.screenshot) s += "screenshot ";
    if (in.fullscreen) s += "fullscreen ";
    return s;
}

// The input is built on the engine and the window, so it is declared after both and destroyed
// before them.
TEST(DesktopInputKeysTest, KeysAndPadButtonsAreActionsForOneFrame) {
    desktop::DesktopSession session;
    desktop::DesktopWindow window({640, 360, false, false, "Owl Route keys test"});
    if (!window.open()) GTEST_SKIP() << "no window: " << window.error();
    EngineConfig config;
    config.scenes.add(0, [](Engine&) {});
    Engine engine(std::move(config));
    engine.startScene(0);
    desktop::DesktopInput input(engine, window);
    // Emptying the queue here keeps an opening event, such as a focus change, from adding an
    // action to the first case.
    for (int i = 0; i < 5; ++i) (void)input.poll({});  // the window's own opening events

    struct Case {
        const char* what;
        SDL_Event event;
        const char* actions;
    };
    const Case cases[] = {
        {"P", keyDown(SDLK_p), "pause "},
        {"Esc", keyDown(SDLK_ESCAPE), "pause "},
        {"R", keyDown(SDLK_r), "respawn "},
        {"F12", keyDown(SDLK_F12), "screenshot "},
        {"F11", keyDown(SDLK_F11), "fullscreen "},
        {"Alt+Enter", keyDown(SDLK_RETURN, KMOD_LALT), "fullscreen "},
        {"Enter", keyDown(SDLK_RETURN), ""},
        {"pad Start", padButton(SDL_CONTROLLER_BUTTON_START), "pause "},
        {"pad Y", padButton(SDL_CONTROLLER_BUTTON_Y), "respawn "},
        {"leaving the window", focusLost(), "pause "},
    };
    // Each case is copied because the table is const and SDL_PushEvent takes a pointer to a
    // non-const event.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        SDL_PushEvent(&c.event);
        EXPECT_EQ(actionsOf(input.poll({})), c.actions);
        // No release is pushed between the polls, so a key still down must not raise its action
        // again.
        EXPECT_EQ(actionsOf(input.poll({})), "") << "an action lasts one frame";
    }

    // N switches the network the game sees.
    SDL_Event n = keyDown(SDLK_n);
    SDL_PushEvent(&n);
    (void)input.poll({});
    // The switch shows in the engine's app, not in the returned actions, so the poll's result is
    // dropped.
    EXPECT_FALSE(engine.app().reachable());
}

}  // namespace
}  // namespace owl
