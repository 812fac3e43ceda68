#include "physics/PlayerActions.h"

#include <algorithm>
#include <utility>

#include "core/Engine.h"
#include "physics/DrivingInput.h"

namespace owl {

void PlayerActions::bind(PlayerAction action, const void* owner, std::function<void()> handler) {
    bindings_[static_cast<std::size_t>(action)] = {owner, std::move(handler)};
}

void PlayerActions::unbind(const void* owner) {
    for (Binding& binding : bindings_)
        if (binding.owner == owner) binding = {};
    if (keyListenerOwner_ == owner) {
        keyListenerOwner_ = nullptr;
        keyListener_ = nullptr;
    }
}

void PlayerActions::listenForKey(const void* owner,
                                 std::function<void(const std::string&)> listener) {
    keyListenerOwner_ = owner;
    keyListener_ = std::move(listener);
}

PlayerActions* PlayerActions::of(const Engine& engine) noexcept {
    return engine.findService<PlayerActions>();
}

void PlayerActions::fire(PlayerAction action) {
    // A copy: the handler may rebind (a scene loading).
    const auto handler = bindings_[static_cast<std::size_t>(action)].handler;
    if (handler) handler();
}

void PlayerActions::deliver(const PlayerInput& input, Engine& engine) {
    // A key being chosen for an action is only that: it drives nothing and presses nothing.
    if (!input.keyName.empty() && keyListener_) {
        const auto listener = std::exchange(keyListener_, nullptr);
        keyListenerOwner_ = nullptr;
        listener(input.keyName);
        return;
    }
    // The keys' actions come first, as they did when a key went down, then the held axes.
    if (input.pause) fire(input.focusLost ? PlayerAction::FocusLost : PlayerAction::Pause);
    if (input.respawn) fire(PlayerAction::Respawn);
    if (input.camera) fire(PlayerAction::Camera);
    const bool brake = input.brake > 0.0f;
    const bool driving = input.throttle != 0 || input.steer != 0 || brake || input.horn;
    if (driving || devicesDriving_)
        if (engine.findService<DrivingInputService>()) {
            DrivingInput& out = drivingInput(engine);
            out.throttle = std::clamp(input.throttle, -1.0f, 1.0f);
            out.steer = std::clamp(input.steer, -1.0f, 1.0f);
            out.brake = brake;
        }
    devicesDriving_ = driving;
    if (input.horn != hornHeld_)
        fire(input.horn ? PlayerAction::HornPress : PlayerAction::HornRelease);
    hornHeld_ = input.horn;
}

}  // namespace owl
