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
#include "ui/Button.h"
#include "ui/ScrollArea.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/SteeringWheel.h"

namespace owl::desktop {

namespace {

constexpr std::int64_t kMousePointer = -1;
constexpr float kStickDeadZone = 0.15f;
// How far (window pixels) a press in a list moves before it drags the list instead.
constexpr float kDragStart = 12.0f;
constexpr float kWheelStep = 0.1f;

ScrollArea* enclosingList(SceneObject& object) {
    for (SceneObject* at = &object; at; at = at->parent())
        if (auto* area = at->getComponent<ScrollArea>(); area && area->scrollbar) return area;
    return nullptr;
}

float axis(SDL_GameController* controller, SDL_GameControllerAxis which) {
    const float v = SDL_GameControllerGetAxis(controller, which) / 32767.0f;
    return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

const UiElement* elementOf(const Component* widget, const std::vector<UiElement>& elements) {
    for (const UiElement& e : elements)
        if (e.object == &widget->object()) return &e;
    return nullptr;
}

void keyDown(const SDL_KeyboardEvent& event, PlayerInput& input, Application& app) {
    if (event.repeat) return;
    const SDL_Keycode k = event.keysym.sym;
    if (k == SDLK_F11 || (k == SDLK_RETURN && (event.keysym.mod & KMOD_ALT))) {
        input.fullscreen = true;
    } else if (k == SDLK_F12) {
        input.screenshot = true;
    } else if (k == SDLK_p || k == SDLK_ESCAPE) {
        input.pause = true;
    } else if (k == SDLK_r) {
        input.respawn = true;
    } else if (k == SDLK_n) {
        app.setReachability(app.reachable() ? NetworkReachability::NotReachable
                                            : NetworkReachability::ViaLocalAreaNetwork);
        SDL_Log("network %s", app.reachable() ? "online" : "offline");
    }
}

bool isHornKey(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_H || key.sym == SDLK_h;
}

bool isHornPadButton(Uint8 button) {
    return button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_LEFTSTICK;
}

void controllerButton(const SDL_ControllerButtonEvent& event, PlayerInput& input) {
    if (event.button == SDL_CONTROLLER_BUTTON_START) input.pause = true;
    if (event.button == SDL_CONTROLLER_BUTTON_Y) input.respawn = true;
}

}  // namespace

struct DesktopInput::Controllers {
    std::map<SDL_JoystickID, SDL_GameController*> open;
};

DesktopInput::DesktopInput(Engine& engine, DesktopWindow& window)
    : engine_(engine), window_(window), controllers_(std::make_unique<Controllers>()) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        SDL_Log("game controllers unavailable: %s", SDL_GetError());
}

DesktopInput::~DesktopInput() {
    for (auto& [id, controller] : controllers_->open) SDL_GameControllerClose(controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopInput::alive(const Component* component) const {
    const auto& all = engine_.components();
    return component && std::find(all.begin(), all.end(), component) != all.end();
}

const Button* DesktopInput::pressed() const {
    for (const auto& [id, grab] : grabs_)
        if (alive(grab.widget))
            if (const auto* button = dynamic_cast<const Button*>(grab.widget)) return button;
    return nullptr;
}

Vec2 DesktopInput::windowToUi(int x, int y) const {
    int w = 1, h = 1, dw = 1, dh = 1;
    window_.windowSize(w, h);
    window_.drawableSize(dw, dh);
    const float sx = static_cast<float>(dw) / static_cast<float>(std::max(w, 1));
    const float sy = static_cast<float>(dh) / static_cast<float>(std::max(h, 1));
    return {x * sx, static_cast<float>(dh) - y * sy};
}

void DesktopInput::pointerDown(std::int64_t id, Vec2 at, const std::vector<UiElement>& elements) {
    if (ads_ && std::any_of(ads_->begin(), ads_->end(), [](const AdBox& b) { return b.close; })) {
        if (AdOverlay::closes(*ads_, at)) {
            InputJournal::hear(engine_, InputJournal::Input::CloseAd, nullptr);
            AdNetworks::of(engine_).closeShowingAd();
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
        if (it->sliding) {
            if (it->covers) break;
            continue;
        }
        SceneObject& object = *it->object;
        ScrollArea* list = enclosingList(object);
        const float listValue = list ? list->scrollbar->value() : 0.0f;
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
        if (list && !background) background = list;
        if (auto* wheel = object.getComponent<SteeringWheel>()) {
            const Vec2 d = at - it->rect.center();
            grabs_[id] = {wheel, false, std::atan2(d.y, d.x)};
            wheel->hold(wheel->angle());
            return;
        }
        Component* draggable = object.getComponent<Slider>();
        if (!draggable) draggable = object.getComponent<Scrollbar>();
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

void DesktopInput::dragTo(Component* widget, Vec2 at, const std::vector<UiElement>& elements) {
    const UiElement* e = elementOf(widget, elements);
    if (!e) return;
    const Vec2 size = e->rect.size();
    if (auto* slider = dynamic_cast<Slider*>(widget)) {
        const float t = size.x > 0 ? std::clamp((at.x - e->rect.min.x) / size.x, 0.0f, 1.0f) : 0.0f;
        slider->setValue(slider->minValue() + t * (slider->maxValue() - slider->minValue()));
    } else if (auto* scrollbar = dynamic_cast<Scrollbar*>(widget)) {
        scrollbar->setValue(UiLayout::scrollbarValueAt(*e, at));
    }
}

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
    if (const UiElement* e = elementOf(grab.area, elements))
        grab.area->scrollbar->setValue(
            UiLayout::scrollValueAfterDrag(*e, grab.startValue, at - grab.start));
    return true;
}

void DesktopInput::wheel(int dx, int dy, const std::vector<UiElement>& elements) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const Vec2 at = windowToUi(x, y);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->sliding || !it->hit(at)) continue;
        Scrollbar* bar = it->object->getComponent<Scrollbar>();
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
        if (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
        if (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
        it->second.lastAngle = now;
        wheel->hold(wheel->angle() + glm::degrees(turn));
        return;
    }
    if (!dynamic_cast<Button*>(it->second.widget)) dragTo(it->second.widget, at, elements);
}

void DesktopInput::pointerUp(std::int64_t id, Vec2 at, const std::vector<UiElement>& elements) {
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    const Grab grab = it->second;
    grabs_.erase(it);
    if (!alive(grab.widget)) return;
    if (auto* wheel = dynamic_cast<SteeringWheel*>(grab.widget)) {
        wheel->release();
        return;
    }
    auto* button = dynamic_cast<Button*>(grab.widget);
    if (!button) return;
    if (grab.held) {
        button->release();
        return;
    }
    // A click counts where it ends on the button it began on, as players expect.
    const UiElement* e = elementOf(button, elements);
    if (e && !e->sliding && e->hit(at)) button->press();
}

void DesktopInput::readAxes(PlayerInput& input) const {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    float throttle = 0, steer = 0;
    bool brake = false, horn = false;
    if (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W]) throttle += 1;
    if (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S]) throttle -= 1;
    if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]) steer += 1;
    if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]) steer -= 1;
    brake = keys[SDL_SCANCODE_SPACE];
    horn = hornKey_ || hornPad_;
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

PlayerInput DesktopInput::poll(const std::vector<UiElement>& elements,
                               const std::vector<AdBox>& ads) {
    PlayerInput input;
    ads_ = &ads;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine_.app().quit();
                break;
            case SDL_WINDOWEVENT:
                // Leaving the window mid-drive pauses, as the pause key does.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input.pause = input.focusLost = true;
                    hornKey_ = hornPad_ = false;  // their release goes to another window
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (isHornKey(e.key.keysym)) hornKey_ = e.type == SDL_KEYDOWN;
                if (e.type == SDL_KEYDOWN) keyDown(e.key, input, engine_.app());
                break;
            case SDL_MOUSEBUTTONDOWN:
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
                const Vec2 at{e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh};
                const std::int64_t id = e.tfinger.fingerId;
                if (e.type == SDL_FINGERDOWN) pointerDown(id, at, elements);
                if (e.type == SDL_FINGERMOTION) pointerMove(id, at, elements);
                if (e.type == SDL_FINGERUP) pointerUp(id, at, elements);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                    controllers_->open[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] =
                        c;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = controllers_->open.find(e.cdevice.which);
                    it != controllers_->open.end()) {
                    SDL_GameControllerClose(it->second);
                    controllers_->open.erase(it);
                    hornPad_ = false;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (isHornPadButton(e.cbutton.button))
                    hornPad_ = e.type == SDL_CONTROLLERBUTTONDOWN;
                if (e.type == SDL_CONTROLLERBUTTONDOWN) controllerButton(e.cbutton, input);
                break;
            default:
                break;
        }
    }
    readAxes(input);
    ads_ = nullptr;
    return input;
}

}  // namespace owl::desktop
