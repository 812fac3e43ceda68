/*
 * Turns player actions into presses of on-screen buttons, looked up by handler name when the
 * action arrives, so no button pointer is kept between actions. Callbacks are registered on load
 * with this component as their key and removed by the same key on destruction. Horn press and
 * release share one flag, which pairs them up.
 */
#include "scenes/DrivingActionBindings.h"

#include <utility>

#include "core/Application.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/PlayerActions.h"
#include "shell/AnimatorStates.h"
#include "ui/Button.h"
#include "ui/UiLayout.h"

namespace owl {

namespace {

constexpr const char* kPauseHandler = "PauseButton";
constexpr const char* kResumeHandler = "ResumeButton";
constexpr const char* kRespawnHandler = "RespawnBus";
constexpr const char* kHornHandler = "EnableHorn";
constexpr const char* kCameraHandler = "SwitchCamera";

}  // namespace

Button* DrivingActionBindings::buttonFor(const char* handler) const {
    // Laid out afresh on each call, so the test uses the current window size and panel slide.
    const std::vector<UiElement> elements =
        UiLayout::layout(engine(), engine().app().screenWidth(), engine().app().screenHeight(),
                         animState::panelSlide());
    Button* found = nullptr;
    engine().forEach<Button>([&](Button& button) {
        if (!found && button.handler() == handler && button.interactable() &&
            button.object().activeInHierarchy() &&
            UiLayout::pressableAtCentre(elements, button.object()))
            found = &button;
    });
    return found;
}

bool DrivingActionBindings::press(const char* handler) {
    Button* button = buttonFor(handler);
    return button && button->press();
}

void DrivingActionBindings::onLoad() {
    PlayerActions* actions = PlayerActions::of(engine());
    if (!actions) return;
    // Pause is a toggle: from the pause menu it resumes, as its RESUME button does.
    actions->bind(PlayerAction::Pause, this, [this] {
        // Resume must be tried first: pressing it after pause could close the menu just opened.
        if (!press(kResumeHandler)) press(kPauseHandler);
    });
    // Leaving the window pauses a level under way and leaves a pause menu up.
    actions->bind(PlayerAction::FocusLost, this, [this] { press(kPauseHandler); });
    actions->bind(PlayerAction::Respawn, this, [this] { press(kRespawnHandler); });
    actions->bind(PlayerAction::Camera, this, [this] { press(kCameraHandler); });
    actions->bind(PlayerAction::HornPress, this, [this] {
        Button* horn = buttonFor(kHornHandler);
        hornPressed_ = horn && horn->press();
    });
    actions->bind(PlayerAction::HornRelease, this, [this] {
        // Clears the flag as it reads it, so a release acts once and only after a press that took.
        // The loop then skips the pressable test, so the horn is let go even if its button has
        // since been hidden.
        if (!std::exchange(hornPressed_, false)) return;
        engine().forEach<Button>([](Button& button) {
            if (button.handler() == kHornHandler) button.release();
        });
    });
}

void DrivingActionBindings::onDestroyed() {
    // The bound lambdas capture this, so they must not outlive the component.
    if (PlayerActions* actions = PlayerActions::of(engine())) actions->unbind(this);
}

}  // namespace owl
