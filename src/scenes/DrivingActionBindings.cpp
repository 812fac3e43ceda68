#include "scenes/DrivingActionBindings.h"

#include <utility>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/PlayerActions.h"
#include "ui/Button.h"

namespace owl {

namespace {

constexpr const char* kPauseHandler = "PauseButton";
constexpr const char* kRespawnHandler = "RespawnBus";
constexpr const char* kHornHandler = "EnableHorn";

}  // namespace

Button* DrivingActionBindings::buttonFor(const char* handler) const {
    Button* found = nullptr;
    engine().forEach<Button>([&](Button& button) {
        if (!found && button.handler() == handler && button.interactable() &&
            button.object().activeInHierarchy())
            found = &button;
    });
    return found;
}

void DrivingActionBindings::press(const char* handler) {
    if (Button* button = buttonFor(handler)) button->press();
}

void DrivingActionBindings::onLoad() {
    PlayerActions* actions = PlayerActions::of(engine());
    if (!actions) return;
    actions->bind(PlayerAction::Pause, this, [this] { press(kPauseHandler); });
    actions->bind(PlayerAction::Respawn, this, [this] { press(kRespawnHandler); });
    actions->bind(PlayerAction::HornPress, this, [this] {
        Button* horn = buttonFor(kHornHandler);
        hornPressed_ = horn && horn->press();
    });
    actions->bind(PlayerAction::HornRelease, this, [this] {
        if (!std::exchange(hornPressed_, false)) return;
        engine().forEach<Button>([](Button& button) {
            if (button.handler() == kHornHandler) button.release();
        });
    });
}

void DrivingActionBindings::onDestroyed() {
    if (PlayerActions* actions = PlayerActions::of(engine())) actions->unbind(this);
}

}  // namespace owl
