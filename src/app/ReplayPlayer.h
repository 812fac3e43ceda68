#pragma once
// Plays a replay back: before each frame it hands the game what the recorded run's player did
// at that frame, in the same order, and nothing of the devices'; after the last frame it checks
// that the bus stands where it stood in the recorded run. A press that finds another button
// than the recorded one, or a bus elsewhere at the end, means the playback went another way:
// it stops and says so.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/LevelRunWatch.h"
#include "app/MainLoop.h"
#include "app/Replay.h"
#include "physics/DrivingInput.h"

namespace owl {

class Engine;
class ScenarioRunner;

class ReplayPlayer : public FrameTap {
  public:
    ReplayPlayer(Engine& engine, const Replay& replay, ScenarioRunner& runner);

    void beforeInput(PlayerInput& input) override;
    void beforeFrame(std::optional<double>& seconds) override;
    void afterFrame() override;

    // Every recorded frame was played, or the playback went another way.
    [[nodiscard]] bool done() const noexcept {
        return !diverged_.empty() || frames_ >= replay_.level.endFrame;
    }
    // After the last frame: the inputs that came after it (the end of the program), and the
    // check of the end. Empty when the playback kept to the run; else why not.
    std::string finish();
    [[nodiscard]] std::uint32_t framesPlayed() const noexcept { return frames_; }
    // What the devices asked for in the last frame played: the game never hears it, the
    // playback's own controls do.
    [[nodiscard]] const PlayerInput& deviceInput() const noexcept { return deviceInput_; }

  private:
    void apply(const ReplayEvent& event);
    void applyDue();

    Engine& engine_;
    const Replay& replay_;
    ScenarioRunner& runner_;
    LevelRunWatch watch_;
    std::optional<LevelRunSummary> ended_;
    std::size_t next_ = 0;
    std::uint32_t frames_ = 0;
    PlayerInput player_;
    std::string keyName_;  // the key chosen this frame, for this frame only
    PlayerInput deviceInput_;
    DrivingInput driving_;
    double seconds_ = 0;
    std::string diverged_;
};

}  // namespace owl
