/*
 * Turns SDL events and the state of keys and game controllers into one PlayerInput per poll, and
 * works the UI's widgets directly as it goes. Pointer events are hit-tested against the element
 * list the caller passes in; a press stores a grab under the pointer's id, and later moves and the
 * release act through that grab. Keys and the pad's horn are remembered between polls, so
 * steering, throttle, handbrake and horn are read from that state once the queue is empty, while
 * one-time actions are set as their events arrive. Grabs hold plain pointers to components the
 * engine may drop, so they are looked up in the engine before use.
 */
#include "desktop/DesktopInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "adnetworks/AdNetworks.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/InputJournal.h"
#include "core/SceneObject.h"
#include "desktop/DesktopWindow.h"
#include "physics/DrivingInput.h"
#include "ui/Button.h"
#include "ui/ScrollArea.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/SteeringWheel.h"

namespace owl::desktop {

namespace {

// Keys the mouse's grab in the same map that holds the fingers' grabs, which use SDL's finger ids.
constexpr std::int64_t kMousePointer = -1;
// A share of full deflection: a raw reading of 4000 is 0.12 and counts as zero. Readings beyond
// the zone are not rescaled, so the value steps from 0 straight to about 0.15.
constexpr float kStickDeadZone = 0.15f;
// How far (window pixels) a press in a list moves before it drags the list instead.
constexpr float kDragStart = 12.0f;
// Added to the scrollbar's value for each notch, so two notches down a tall list take 0.5 to 0.3.
constexpr float kWheelStep = 0.1f;

// The search starts at the object itself and goes up through its parents, so the innermost list
// wins. An area with no scrollbar is passed over, which lets callers use `scrollbar` of the result
// without a check.
ScrollArea* enclosingList(SceneObject& object) {
    for (SceneObject* at = &object; at; at = at->parent())
        if (auto* area = at->getComponent<ScrollArea>(); area && area->scrollbar) return area;
    return nullptr;
}

// SDL's readings go from -32768 to 32767, so the lowest one divides to just under -1 and needs the
// clamp. Triggers come through here too and have the same dead zone as the sticks.
float axis(SDL_GameController* controller, SDL_GameControllerAxis which) {
    const float v = SDL_GameControllerGetAxis(controller, which) / 32767.0f;
    return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// Matches by object, not by component, so widgets on the same object share its element. Null means
// the widget's object was not in the last drawn UI, and callers then have no rectangle to work
// with.
const UiElement* elementOf(const Component* widget, const std::vector<UiElement>& elements) {
    for (const UiElement& e : elements)
        if (e.object == &widget->object()) return &e;
    return nullptr;
}

// The window's own keys, which no binding moves.
void windowKey(const SDL_KeyboardEvent& event, PlayerInput& input, Application& app) {
    const SDL_Keycode k = event.keysym.sym;
    // KMOD_ALT covers either Alt key. Return without Alt does nothing here and stays free for a
    // binding.
    if (k == SDLK_F11 || (k == SDLK_RETURN && (event.keysym.mod & KMOD_ALT))) {
        input.fullscreen = true;
    } else if (k == SDLK_F12) {
        input.screenshot = true;
    } else if (k == SDLK_n) {
        app.setReachability(app.reachable() ? NetworkReachability::NotReachable
                                            : NetworkReachability::ViaLocalAreaNetwork);
        SDL_Log("network %s", app.reachable() ? "online" : "offline");
    }
}

bool isHornPadButton(Uint8 button) {
    return button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_LEFTSTICK;
}

void controllerButton(const SDL_ControllerButtonEvent& event, PlayerInput& input) {
    if (event.button == SDL_CONTROLLER_BUTTON_START) input.pause = true;
    if (event.button == SDL_CONTROLLER_BUTTON_Y) input.respawn = true;
}

}  // namespace

// Defined here so that the header needs no SDL controller types. The handles are owned: each is
// closed when its device goes or in the destructor. The key is SDL's instance id, which is what
// the removal event carries.
struct DesktopInput::Controllers {
    std::map<SDL_JoystickID, SDL_GameController*> open;
};

// The grabs point at the former engine's components, while `alive` now searches the new engine's,
// so they are dropped. Bindings, open controllers and the sets of held keys stay: a steering key
// still down steers the new game at once.
void DesktopInput::useEngine(Engine& engine) {
    engine_ = &engine;
    grabs_.clear();
    hornPad_ = false;
}

DesktopInput::DesktopInput(Engine& engine, DesktopWindow& window)
    : engine_(&engine), window_(window), controllers_(std::make_unique<Controllers>()) {
    // A failure is only logged, since keyboard, mouse and touch work without this subsystem. No
    // controller is opened here: SDL also sends an added event for those already plugged in, and
    // `poll` opens them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        SDL_Log("game controllers unavailable: %s", SDL_GetError());
    setKeyBindings(KeyBindings::defaults());
}

// Replaces the keys of every action. Each name is looked up both as a symbol and as a place on the
// keyboard, and either may match later: with "W" on a French layout, both the key that types W and
// the one where a US keyboard has W will answer.
void DesktopInput::setKeyBindings(const KeyBindings& bindings) {
    const KeyBindings shipped = KeyBindings::defaults();
    for (std::size_t i = 0; i < kBoundActionCount; ++i) {
        std::vector<BoundKey> keys;
        for (const std::string& name : bindings.keys[i]) {
            const SDL_Keycode keycode = SDL_GetKeyFromName(name.c_str());
            const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
            // Only a name unknown in both senses is dropped. With one good name and one unknown,
            // the action keeps just the good one; the shipped keys return only when no name was
            // usable.
            if (keycode == SDLK_UNKNOWN && scancode == SDL_SCANCODE_UNKNOWN) continue;
            keys.push_back({keycode, scancode});
        }
        // Names the keyboard does not know leave the action on its shipped keys; an action
        // given no keys at all has none.
        if (keys.empty() && !bindings.keys[i].empty()) {
            for (const std::string& name : shipped.keys[i])
                keys.push_back(
                    {SDL_GetKeyFromName(name.c_str()), SDL_GetScancodeFromName(name.c_str())});
        }
        bound_[i] = std::move(keys);
    }
}

// Tests one key event, where `held` tests the keys that are down. The unknown codes are shut out
// on both sides of the test, or a binding with no scancode would match any key that reports none.
bool DesktopInput::isKey(BoundAction action, int keycode, int scancode) const {
    for (const BoundKey& key : bound_[static_cast<std::size_t>(action)])
        if ((key.keycode != SDLK_UNKNOWN && key.keycode == keycode) ||
            (key.scancode != SDL_SCANCODE_UNKNOWN && key.scancode == scancode))
            return true;
    return false;
}

bool DesktopInput::held(BoundAction action) const {
    for (const BoundKey& key : bound_[static_cast<std::size_t>(action)])
        if ((key.keycode != SDLK_UNKNOWN && heldKeycodes_.contains(key.keycode)) ||
            (key.scancode != SDL_SCANCODE_UNKNOWN && heldScancodes_.contains(key.scancode)))
            return true;
    return false;
}

// The controllers are closed before their subsystem is shut down, as their handles belong to it.
DesktopInput::~DesktopInput() {
    for (auto& [id, controller] : controllers_->open) SDL_GameControllerClose(controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Compares addresses only and never reads through the pointer, so it can be asked about a
// component that has been destroyed. It has to come before a dynamic_cast, which does read the
// object. Null is not alive.
bool DesktopInput::alive(const Component* component) const {
    const auto& all = engine_->components();
    return component && std::find(all.begin(), all.end(), component) != all.end();
}

// Grabs are visited in order of id, and the first live button is returned even if several pointers
// hold one. A locked button has no widget in its grab, and a press turned into a list drag has the
// list there, so neither shows as pressed.
const Button* DesktopInput::pressed() const {
    for (const auto& [id, grab] : grabs_)
        if (alive(grab.widget))
            if (const auto* button = dynamic_cast<const Button*>(grab.widget)) return button;
    return nullptr;
}

// Mouse positions come in window units with y down, while the UI uses drawable pixels with y up.
// In a 1280x720 window with a 2560x1440 drawable, the mouse at (100, 50) becomes (200, 1340). The
// `max` keeps a window of zero size from dividing by zero.
Vec2 DesktopInput::windowToUi(int x, int y) const {
    int w = 1, h = 1, dw = 1, dh = 1;
    window_.windowSize(w, h);
    window_.drawableSize(dw, dh);
    const float sx = static_cast<float>(dw) / static_cast<float>(std::max(w, 1));
    const float sy = static_cast<float>(dh) / static_cast<float>(std::max(h, 1));
    return {x * sx, static_cast<float>(dh) - y * sy};
}

void DesktopInput::pointerDown(std::int64_t id, Vec2 at, const std::vector<UiElement>& elements) {
    // A box marked `close` means an ad that owns the whole screen: a press elsewhere on it ends
    // here too, without a grab, so the later move and release find nothing to act on.
    if (ads_ && std::any_of(ads_->begin(), ads_->end(), [](const AdBox& b) { return b.close; })) {
        if (AdOverlay::closes(*ads_, at)) {
            InputJournal::hear(*engine_, InputJournal::Input::CloseAd, nullptr);
            AdNetworks::of(*engine_).closeShowingAd();
        }
        return;
    }
    // A banner on screen is the ad's: a press on it reaches nothing of the game beneath.
    if (ads_ && std::any_of(ads_->begin(), ads_->end(),
                            [at](const AdBox& b) { return b.rect.contains(at); }))
        return;
    // Topmost first: the last drawn element under the pointer takes it, and what covers the
    // screen (a panel, a backdrop, an overlay) keeps the press from what lies beneath.
    ScrollArea* background = nullptr;  // a list pressed between its buttons
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->alpha < 0.05f || !it->hit(at)) continue;
        // An element on its way in or out takes no press itself. If it covers, it still shields
        // what lies beneath; otherwise the search goes on below it.
        if (it->sliding) {
            if (it->covers) break;
            continue;
        }
        // A press where the hidden wheel or pedals are shows them: they are the player's now.
        if (it->hidden) drawTouchControls(true);
        SceneObject& object = *it->object;
        ScrollArea* list = enclosingList(object);
        const float listValue = list ? list->scrollbar->value() : 0.0f;
        // A held button is pressed now and released by `pointerUp`; an ordinary one is pressed
        // only there, so dragging its list first cancels the click. A locked button in a list gets
        // a grab without a widget, which can start a drag but clicks nothing.
        if (auto* button = object.getComponent<Button>()) {
            // A locked level in a list can still be dragged by.
            if (!button->interactable() && !list) return;
            grabs_[id] = {button, button->held(), 0, list, at, listValue};
            if (!button->interactable())
                grabs_[id].widget = nullptr;
            else if (button->held())
                button->press();
            return;
        }
        // The list is only noted, because a button, wheel or slider further down the stack may
        // still take the press. It gets the grab after the loop if none does, and the breaks on
        // covering elements lead there as well.
        if (list && !background) background = list;
        if (auto* wheel = object.getComponent<SteeringWheel>()) {
            // The grab keeps the pointer's angle, and the wheel is held at the angle it already
            // has, so it does not jump to meet the pointer. Only later movement turns it.
            const Vec2 d = at - it->rect.center();
            grabs_[id] = {wheel, false, std::atan2(d.y, d.x)};
            wheel->hold(wheel->angle());
            return;
        }
        Component* draggable = object.getComponent<Slider>();
        if (!draggable) draggable = object.getComponent<Scrollbar>();
        // A slider or scrollbar moves to the pointer at once, before any motion. Its grab names no
        // list, so dragging a slider inside a list never scrolls the list.
        if (draggable) {
            grabs_[id] = {draggable, false};
            dragTo(draggable, at, elements);
            return;
        }
        if (it->covers) break;
    }
    if (background)
        grabs_[id] = {nullptr, false, 0, background, at, background->scrollbar->value()};
}

// Sets the value from the pointer's position alone, so a pointer past either end holds the slider
// at its limit.
void DesktopInput::dragTo(Component* widget, Vec2 at, const std::vector<UiElement>& elements) {
    const UiElement* e = elementOf(widget, elements);
    if (!e) return;
    const Vec2 size = e->rect.size();
    if (auto* slider = dynamic_cast<Slider*>(widget)) {
        // With the left edge at 100 and a width of 200, a pointer at 150 gives t = 0.25, which on
        // a slider from 0 to 10 sets 2.5. An element of no width gives the minimum.
        const float t = size.x > 0 ? std::clamp((at.x - e->rect.min.x) / size.x, 0.0f, 1.0f) : 0.0f;
        slider->setValue(slider->minValue() + t * (slider->maxValue() - slider->minValue()));
    } else if (auto* scrollbar = dynamic_cast<Scrollbar*>(widget)) {
        scrollbar->setValue(UiLayout::scrollbarValueAt(*e, at));
    }
}

// Returns true when the move belongs to the list, and `pointerMove` then does nothing more. The
// grab's widget being the list itself marks a drag under way, so coming back within the threshold
// does not end it. A move of (8, 8) is 11.3 pixels and still a press; (9, 8) is 12.04 and drags.
bool DesktopInput::dragList(Grab& grab, Vec2 at, const std::vector<UiElement>& elements) {
    if (!grab.area || !alive(grab.area) || !alive(grab.area->scrollbar)) return false;
    const bool dragging = grab.widget == grab.area;
    if (!dragging && glm::length(at - grab.start) < kDragStart) return false;
    if (!dragging) {
        // The press becomes a drag: the button under it is not clicked when it ends.
        if (grab.held && alive(grab.widget))
            if (auto* button = dynamic_cast<Button*>(grab.widget)) button->release();
        grab.widget = grab.area;
        grab.held = false;
    }
    // The value is worked out from the start of the press and the whole distance since, not from
    // the last move, so small steps add up to no drift. If the list is not drawn now, its value
    // stays but the drag goes on.
    if (const UiElement* e = elementOf(grab.area, elements))
        grab.area->scrollbar->setValue(
            UiLayout::scrollValueAfterDrag(*e, grab.startValue, at - grab.start));
    return true;
}

// Looks for the topmost element under the mouse that is a scrollbar or lies in a list, and moves
// that bar only. The position is asked of SDL here, as the caller passes only the notches.
void DesktopInput::wheel(int dx, int dy, const std::vector<UiElement>& elements) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const Vec2 at = windowToUi(x, y);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->sliding || !it->hit(at)) continue;
        Scrollbar* bar = it->object->getComponent<Scrollbar>();
        // A bar at least as wide as it is tall counts as horizontal; for a list found through its
        // contents, the element's own flag decides.
        bool horizontal = bar && it->rect.size().x >= it->rect.size().y;
        if (!bar)
            if (ScrollArea* list = enclosingList(*it->object)) {
                bar = list->scrollbar;
                const UiElement* e = elementOf(list, elements);
                horizontal = e && e->horizontal;
            }
        if (!bar) {
            if (it->covers) return;  // a panel over the list keeps the wheel too
            continue;
        }
        // Rolling the wheel away from the player moves up a tall list and back along a wide
        // one, as pages scroll; a sideways wheel moves a wide list along.
        const float step = horizontal ? static_cast<float>(dx - dy) : static_cast<float>(dy);
        bar->setValue(bar->value() + kWheelStep * step);
        return;
    }
}

// A pointer that went down on nothing has no grab, so plain hovering ends here. The list is tried
// first because it may take the grab over from a button.
void DesktopInput::pointerMove(std::int64_t id, Vec2 at, const std::vector<UiElement>& elements) {
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    if (dragList(it->second, at, elements)) return;
    if (!alive(it->second.widget)) return;
    if (auto* wheel = dynamic_cast<SteeringWheel*>(it->second.widget)) {
        const UiElement* e = elementOf(wheel, elements);
        if (!e) return;
        const Vec2 d = at - e->rect.center();
        const float now = std::atan2(d.y, d.x);
        // Turning the pointer clockwise round the centre (the angle falls) steers right.
        float turn = it->second.lastAngle - now;
        // The angle jumps by a full turn where atan2 passes from -pi to pi, on the left of the
        // centre. Going clockwise from -3.1 to 3.1 gives -6.2; adding a full turn makes it 0.083
        // radians, about 4.8 degrees to the right, instead of nearly a whole turn left.
        if (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
        if (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
        it->second.lastAngle = now;
        wheel->hold(wheel->angle() + glm::degrees(turn));
        return;
    }
    // Buttons ignore movement: a held one stays held when the pointer slides off it, until the
    // release.
    if (!dynamic_cast<Button*>(it->second.widget)) dragTo(it->second.widget, at, elements);
}

void DesktopInput::pointerUp(std::int64_t id, Vec2 at, const std::vector<UiElement>& elements) {
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    // Copied because erasing the entry invalidates the iterator. The grab is gone before the
    // button's action runs, so `pressed` no longer reports it by then.
    const Grab grab = it->second;
    grabs_.erase(it);
    if (!alive(grab.widget)) return;
    if (auto* wheel = dynamic_cast<SteeringWheel*>(grab.widget)) {
        wheel->release();
        return;
    }
    auto* button = dynamic_cast<Button*>(grab.widget);
    if (!button) return;
    // A held button is let go wherever the pointer ends, even off the button or when it is no
    // longer drawn, so it cannot stay down.
    if (grab.held) {
        button->release();
        return;
    }
    // A click counts where it ends on the button it began on, as players expect.
    const UiElement* e = elementOf(button, elements);
    if (e && !e->sliding && e->hit(at)) button->press();
}

// A key bound to steering, the pedals, the handbrake or the horn: pressing one puts the
// keyboard hints in the touch controls' place.
bool DesktopInput::drivesTheBus(int keycode, int scancode) const {
    for (const BoundAction action :
         {BoundAction::SteerLeft, BoundAction::SteerRight, BoundAction::Throttle,
          BoundAction::Brake, BoundAction::Handbrake, BoundAction::Horn})
        if (isKey(action, keycode, scancode)) return true;
    return false;
}

// Keeps the held sets for `held` and raises the one-time actions. Both codes are tracked, since a
// binding may match by either.
void DesktopInput::keyEvent(const SDL_KeyboardEvent& event, PlayerInput& input) {
    const int keycode = event.keysym.sym, scancode = event.keysym.scancode;
    if (event.type == SDL_KEYUP) {
        heldKeycodes_.erase(keycode);
        heldScancodes_.erase(scancode);
        return;
    }
    if (keycode != SDLK_UNKNOWN) heldKeycodes_.insert(keycode);
    if (scancode != SDL_SCANCODE_UNKNOWN) heldScancodes_.insert(scancode);
    // A repeat still puts its key into the held sets above, but pause, respawn, camera and the
    // window's keys act once per press.
    if (event.repeat) return;
    // Keeps the first key pressed in this poll; later ones do not replace it.
    if (input.keyName.empty() && keycode != SDLK_UNKNOWN) input.keyName = SDL_GetKeyName(keycode);
    windowKey(event, input, engine_->app());
    if (isKey(BoundAction::Pause, keycode, scancode)) input.pause = true;
    if (isKey(BoundAction::Respawn, keycode, scancode)) input.respawn = true;
    if (isKey(BoundAction::Camera, keycode, scancode)) input.camera = true;
}

// Sums the keys and all open controllers, then clamps. Opposite keys cancel out, and the left
// steering key against a stick at 0.4 right gives -0.6. Throttle and braking share one axis: a
// full throttle key with the left trigger at 0.5 leaves 0.5.
void DesktopInput::readAxes(PlayerInput& input) const {
    float throttle = 0, steer = 0;
    if (held(BoundAction::Throttle)) throttle += 1;
    if (held(BoundAction::Brake)) throttle -= 1;
    if (held(BoundAction::SteerRight)) steer += 1;
    if (held(BoundAction::SteerLeft)) steer -= 1;
    bool brake = held(BoundAction::Handbrake);
    const bool horn = held(BoundAction::Horn) || hornPad_;
    for (auto& [id, c] : controllers_->open) {
        steer += axis(c, SDL_CONTROLLER_AXIS_LEFTX);
        throttle +=
            axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        brake = brake || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A);
    }
    input.throttle = std::clamp(throttle, -1.0f, 1.0f);
    input.steer = std::clamp(steer, -1.0f, 1.0f);
    input.brake = brake ? 1.0f : 0.0f;
    input.horn = horn;
}

// Without the driving service nothing is changed, and `touchChecked_` stays false, so `poll` asks
// again each time until the service exists. After that the touch devices have been counted once,
// and a machine with any shows the touch controls whatever is passed.
void DesktopInput::drawTouchControls(bool touch) {
    auto* driving = engine_->findService<DrivingInputService>();
    if (!driving) return;
    if (!touchChecked_) {
        // A touch screen always shows them; elsewhere they wait for the first touch.
        touchChecked_ = true;
        touchScreen_ = SDL_GetNumTouchDevices() > 0;
    }
    driving->touchControlsDrawn = touch || touchScreen_;
}

PlayerInput DesktopInput::poll(const std::vector<UiElement>& elements,
                               const std::vector<AdBox>& ads) {
    PlayerInput input;
    if (!touchChecked_) drawTouchControls(false);
    // Borrowed for this call only, so that `pointerDown` can see the ads; it is cleared again
    // before returning because the caller owns the list.
    ads_ = &ads;
    SDL_Event e;
    eventsLastPoll_ = 0;
    while (SDL_PollEvent(&e)) {
        // Counts every event taken from the queue, those ignored below included.
        ++eventsLastPoll_;
        switch (e.type) {
            case SDL_QUIT:
                engine_->app().quit();
                break;
            case SDL_WINDOWEVENT:
                // Leaving the window mid-drive pauses, as the pause key does.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input.pause = input.focusLost = true;
                    // Their release goes to another window.
                    hornPad_ = false;
                    // Without this, a key let go while another window has the focus would drive on
                    // for ever.
                    heldKeycodes_.clear();
                    heldScancodes_.clear();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                keyEvent(e.key, input);
                if (e.type == SDL_KEYDOWN && drivesTheBus(e.key.keysym.sym, e.key.keysym.scancode))
                    drawTouchControls(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also sends mouse events made from touches. The finger events below handle
                // those, so they are skipped here and in the motion and release cases, or one
                // touch would act twice.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointerDown(kMousePointer, windowToUi(e.button.x, e.button.y), elements);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    pointerMove(kMousePointer, windowToUi(e.motion.x, e.motion.y), elements);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointerUp(kMousePointer, windowToUi(e.button.x, e.button.y), elements);
                break;
            case SDL_MOUSEWHEEL:
                wheel(e.wheel.x, e.wheel.y, elements);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int dw = 1, dh = 1;
                window_.drawableSize(dw, dh);
                // Finger positions are shares of the window with y down, so they are scaled to the
                // drawable and flipped without `windowToUi`: (0.5, 0.25) on 1280x720 becomes (640,
                // 540).
                const Vec2 at{e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh};
                const std::int64_t id = e.tfinger.fingerId;
                if (e.type == SDL_FINGERDOWN) drawTouchControls(true);
                if (e.type == SDL_FINGERDOWN) pointerDown(id, at, elements);
                if (e.type == SDL_FINGERMOTION) pointerMove(id, at, elements);
                if (e.type == SDL_FINGERUP) pointerUp(id, at, elements);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // In this event `which` is a device index, good only for opening; the map is keyed
                // by the instance id taken from the opened controller. One that fails to open is
                // left out.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                    controllers_->open[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] =
                        c;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = controllers_->open.find(e.cdevice.which);
                    it != controllers_->open.end()) {
                    SDL_GameControllerClose(it->second);
                    controllers_->open.erase(it);
                    // The release event of an unplugged pad's horn button may never come.
                    hornPad_ = false;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (isHornPadButton(e.cbutton.button))
                    hornPad_ = e.type == SDL_CONTROLLERBUTTONDOWN;
                if (e.type == SDL_CONTROLLERBUTTONDOWN) controllerButton(e.cbutton, input);
                if (e.type == SDL_CONTROLLERBUTTONDOWN) drawTouchControls(false);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // Half of full travel is asked for, so a stick that trembles at rest does not take
                // the touch controls away.
                if (std::abs(e.caxis.value) > 0.5f * 32767) drawTouchControls(false);
                break;
            default:
                break;
        }
    }
    // Read after the queue is drained, so the axes show the state at the end of the poll. A key
    // pressed and released within one poll leaves no steering, though a one-time action it is
    // bound to still counts.
    readAxes(input);
    ads_ = nullptr;
    return input;
}

}  // namespace owl::desktop
