#pragma once
// The game's one main loop, the same headless and on the desktop: each frame the hook (the
// autopilot), the player's devices handed to the game, the frame on the platform's clock, the
// sound, then the picture.
#include <functional>
#include <optional>

#include "physics/PlayerInput.h"

namespace owl {

class Engine;
class Platform;

// Sees every frame at the two points where the outside world reaches the game: a replay
// recorder writes down what it finds there, and a replay player puts back what was written.
class FrameTap {
  public:
    virtual ~FrameTap() = default;
    // The devices' and the script's keys, before the game hears them.
    virtual void beforeInput(PlayerInput& input) = 0;
    // Just before the frame runs, with how long it lasts (none: the headless clock's step).
    virtual void beforeFrame(std::optional<double>& seconds) = 0;
    virtual void afterFrame() = 0;
};

class MainLoop {
  public:
    MainLoop(Engine& engine, Platform& platform) : engine_(engine), platform_(platform) {}

    // Called before every frame: where the autopilot feeds the game.
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    void setTap(FrameTap* tap) noexcept { tap_ = tap; }
    // One frame; `show` false skips the picture (a playback at 2x and 4x shows every 2nd or 4th).
    void stepFrame(bool show = true);
    // No frame of the game: the devices read, the last picture shown again (a paused playback).
    PlayerInput idleFrame();
    // Keys a script presses, handed to the game with the devices' input: the actions on the
    // next frame only, the horn for as long as it stays held.
    [[nodiscard]] PlayerInput& scriptedKeys() noexcept { return scriptedKeys_; }
    [[nodiscard]] Platform& platform() noexcept { return platform_; }

  private:
    Engine& engine_;
    Platform& platform_;
    std::function<void()> beforeFrame_;
    FrameTap* tap_ = nullptr;
    PlayerInput scriptedKeys_;
};

}  // namespace owl
