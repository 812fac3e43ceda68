#pragma once
// Hands the player's input on each frame, before the frame runs: the axes go into the driving
// input while a device is used (and once when it is let go, so a script's or the autopilot's
// driving is not overwritten by an idle keyboard), and the actions go to the handlers the game
// bound to them. An action nobody bound does nothing.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "core/EngineService.h"
#include "physics/PlayerInput.h"

namespace owl {

class Engine;

// FocusLost is fired instead of Pause when the pause came from the window losing focus.
enum class PlayerAction { Pause, Respawn, HornPress, HornRelease, FocusLost, Camera, Count };

class PlayerActions : public EngineService {
  public:
    // `owner` marks the binding so that only its owner's `unbind` removes it.
    void bind(PlayerAction action, const void* owner, std::function<void()> handler);
    void unbind(const void* owner);
    // The next key pressed goes to `listener` (by its name) and to nothing else; the owner's
    // `unbind` or a new listener calls it off.
    void listenForKey(const void* owner, std::function<void(const std::string&)> listener);
    // A key pressed now would be taken as the key chosen.
    [[nodiscard]] bool listeningForKey() const noexcept { return keyListener_ != nullptr; }
    // The frame's input, delivered by the main loop before the frame.
    void deliver(const PlayerInput& input, Engine& engine);

    [[nodiscard]] static PlayerActions* of(const Engine& engine) noexcept;

  private:
    struct Binding {
        const void* owner = nullptr;
        std::function<void()> handler;
    };
    void fire(PlayerAction action);

    std::array<Binding, static_cast<std::size_t>(PlayerAction::Count)> bindings_;
    const void* keyListenerOwner_ = nullptr;
    std::function<void(const std::string&)> keyListener_;
    bool devicesDriving_ = false;
    bool hornHeld_ = false;
};

}  // namespace owl
