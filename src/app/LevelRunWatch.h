#pragma once
// Watches the level runs of a game after each frame, as a spectator: when a driving scene loads
// a level run begins, and it ends when the scene is left (or the program ends). Meanwhile it
// notes the level, the bus and its tuning, the checkpoints passed, whether the run was won or
// lost, the bus's path, and a digest of where the bus stands, which a playback must reach too.
#include <cstdint>
#include <optional>

#include "app/Replay.h"

namespace owl {

class Engine;

class LevelRunWatch {
  public:
    explicit LevelRunWatch(Engine& engine);

    // After each frame, with the number of frames run so far. A level run that ended with this
    // frame is returned (its `endFrame` is `framesRun`).
    std::optional<LevelRunSummary> afterFrame(std::uint32_t framesRun);
    // The program ends: the level run under way, if any.
    std::optional<LevelRunSummary> end(std::uint32_t framesRun);

    [[nodiscard]] bool inLevel() const noexcept { return live_.has_value(); }
    // A level run began with the frame just watched.
    [[nodiscard]] bool begunThisFrame() const noexcept { return begunNow_; }
    // The level run under way (its summary so far).
    [[nodiscard]] const std::optional<LevelRunSummary>& current() const noexcept { return live_; }

  private:
    void begin(std::uint32_t framesRun);
    void watch(std::uint32_t framesRun);

    Engine& engine_;
    std::uint64_t sceneLoads_;
    std::optional<LevelRunSummary> live_;
    bool tuningRead_ = false;
    bool begunNow_ = false;
    int passed_ = 0;
};

}  // namespace owl
