#pragma once
// The game's one main loop, the same headless and on the desktop: each frame the hook (the
// autopilot), the player's devices handed to the game, the frame on the platform's clock, the
// sound, then the picture.
#include <functional>

#include "physics/PlayerInput.h"

namespace owl {

class Engine;
class Platform;

class MainLoop {
  public:
    MainLoop(Engine& engine, Platform& platform) : engine_(engine), platform_(platform) {}

    // Called before every frame: where the autopilot feeds the game.
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    void stepFrame();
    // Keys a script presses, handed to the game with the devices' input: the actions on the
    // next frame only, the horn for as long as it stays held.
    [[nodiscard]] PlayerInput& scriptedKeys() noexcept { return scriptedKeys_; }
    [[nodiscard]] Platform& platform() noexcept { return platform_; }

  private:
    Engine& engine_;
    Platform& platform_;
    std::function<void()> beforeFrame_;
    PlayerInput scriptedKeys_;
};

}  // namespace owl
