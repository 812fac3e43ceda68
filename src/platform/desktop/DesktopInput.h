#pragma once
// Turns the player's devices into game input: mouse and touch on buttons, sliders and
// scrollbars (hit-tested against what was drawn), and the keyboard and game controllers (hot
// plugged) into the player's axes and actions, the window's own keys among them.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "adnetworks/AdOverlay.h"
#include "physics/KeyBindings.h"
#include "physics/PlayerInput.h"
#include "ui/UiLayout.h"

struct SDL_KeyboardEvent;

namespace owl {
class Button;
class Component;
class Engine;
class ScrollArea;
}  // namespace owl

namespace owl::desktop {

class DesktopWindow;

class DesktopInput {
  public:
    DesktopInput(Engine& engine, DesktopWindow& window);
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;
    ~DesktopInput();

    // Handles every pending event; `elements` and `ads` are the UI as it was last drawn. A
    // full-screen ad takes every press; its close button closes it early. Returns what the
    // keyboard and the controllers ask for this frame.
    PlayerInput poll(const std::vector<UiElement>& elements, const std::vector<AdBox>& ads = {});
    // The keys that drive from now on; a key name the keyboard does not know leaves that
    // action on its shipped keys.
    void setKeyBindings(const KeyBindings& bindings);
    // Hands the events to another engine's game from now on; what the pointer held is let go.
    void useEngine(Engine& engine);
    // The button a pointer holds down, for its pressed look; null if none.
    [[nodiscard]] const Button* pressed() const;
    // How many events the last `poll` handled: any of them may change what the window shows
    // (a press, a pointer over the UI, the window uncovered or resized).
    [[nodiscard]] int eventsLastPoll() const noexcept { return eventsLastPoll_; }

  private:
    struct Grab {
        Component* widget;
        bool held;            // a held button: released when the pointer lets go
        float lastAngle = 0;  // the steering wheel: the pointer's angle round its centre
        // The list the pointer went down in: a press that moves far enough drags it instead.
        ScrollArea* area = nullptr;
        Vec2 start{0.0f};
        float startValue = 0;
    };
    // The mouse wheel rolled by (dx, dy) notches over the UI.
    void wheel(int dx, int dy, const std::vector<UiElement>& elements);
    // Turns the grab into a drag of its list once the pointer has moved far enough.
    bool dragList(Grab& grab, Vec2 at, const std::vector<UiElement>& elements);
    void pointerDown(std::int64_t id, Vec2 at, const std::vector<UiElement>& elements);
    void pointerMove(std::int64_t id, Vec2 at, const std::vector<UiElement>& elements);
    void pointerUp(std::int64_t id, Vec2 at, const std::vector<UiElement>& elements);
    void dragTo(Component* widget, Vec2 at, const std::vector<UiElement>& elements);
    void keyEvent(const SDL_KeyboardEvent& event, PlayerInput& input);
    void readAxes(PlayerInput& input) const;
    [[nodiscard]] bool alive(const Component* component) const;
    [[nodiscard]] Vec2 windowToUi(int x, int y) const;
    // The touch controls drawn (touch) or the keys' and pad's hints in their place.
    void drawTouchControls(bool touch);

    Engine* engine_;
    DesktopWindow& window_;
    const std::vector<AdBox>* ads_ = nullptr;
    std::map<std::int64_t, Grab> grabs_;
    struct Controllers;  // the game controllers plugged in
    std::unique_ptr<Controllers> controllers_;
    // The horn is held from its key's or pad button's press event to its release event.
    bool hornPad_ = false;
    bool touchChecked_ = false, touchScreen_ = false;
    int eventsLastPoll_ = 0;
    // A bound key as the keyboard reports it: by the symbol it types or by where it sits.
    struct BoundKey {
        int keycode;
        int scancode;
    };
    [[nodiscard]] bool isKey(BoundAction action, int keycode, int scancode) const;
    [[nodiscard]] bool drivesTheBus(int keycode, int scancode) const;
    [[nodiscard]] bool held(BoundAction action) const;
    std::array<std::vector<BoundKey>, kBoundActionCount> bound_;
    // The keys down now, from their press events to their release events.
    std::set<int> heldKeycodes_, heldScancodes_;
};

}  // namespace owl::desktop
