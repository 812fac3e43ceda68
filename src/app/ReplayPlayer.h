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

class Autopilot;
class Engine;
class ScenarioRunner;

class ReplayPlayer : public FrameTap {
  public:
    // The autopilot is put at the wheel where it was in the recorded run, so it writes the
    // driving input the replay left to it.
    ReplayPlayer(Engine& engine, const Replay& replay, ScenarioRunner& runner,
                 Autopilot& autopilot);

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
    // Before a frame begins: the autopilot at the wheel or not, as in the recorded run.
    void seatAutopilot();

    Engine& engine_;
    const Replay& replay_;
    ScenarioRunner& runner_;
    Autopilot& autopilot_;
    LevelRunWatch watch_;
    std::optional<LevelRunSummary> ended_;
    std::size_t next_ = 0;
    std::uint32_t frames_ = 0;
    PlayerInput player_;
    std::string keyName_;  // the key chosen this frame, for this frame only
    PlayerInput deviceInput_;
    DrivingInput driving_;
    std::size_t nextSeat_ = 0;  // the next event looked at by seatAutopilot
    std::uint64_t autopilotFrames_ = 0;
    bool autopilotWrote_ = false;  // this frame
    bool followingAutopilot_ = false;
    double seconds_ = 0;
    std::string diverged_;
};

}  // namespace owl
