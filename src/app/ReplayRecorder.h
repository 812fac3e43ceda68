#pragma once
// Records every level run of a game into the profile's `replays/` folder: all that reached the
// game from outside (the player's devices, the script, the autopilot: driving input each frame
// where it changed, button presses and releases, sliders, lists, network changes, ads closed,
// the frame's length) from the first frame to the level run's end, with how the program started.
// Each level keeps its best finished run (`level-NN-best.owlreplay`, the shortest time driven)
// and its last three runs (`level-NN-last-1.owlreplay` the newest).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/LevelRunWatch.h"
#include "app/MainLoop.h"
#include "app/Replay.h"
#include "app/ScenarioRunner.h"
#include "physics/DrivingInput.h"

namespace owl {

class Autopilot;
class Component;
class Engine;

class ReplayRecorder : public FrameTap {
  public:
    static constexpr int kLastRuns = 3;

    // Starts listening to the engine's inputs; `folder` is where the replays go. While the
    // autopilot drives, a replay notes that it did rather than each input it wrote.
    ReplayRecorder(Engine& engine, const Autopilot& autopilot, Replay header,
                   std::filesystem::path folder, std::ostream& err);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;
    ~ReplayRecorder() override;

    // What a script does to the game that no device does.
    [[nodiscard]] ScenarioRunner::Listener scriptListener();

    void beforeInput(PlayerInput& input) override;
    void beforeFrame(std::optional<double>& seconds) override;
    void afterFrame() override;
    // The program ends: the level run under way is written.
    void finish();
    // The level run under way as a replay, up to the last frame run (the win menu's WATCH
    // AGAIN); none outside a level.
    [[nodiscard]] std::optional<Replay> runSoFar() const;
    // The replays written so far are on disk.
    void waitForWriter();

    [[nodiscard]] static std::filesystem::path bestFile(const std::filesystem::path& folder,
                                                        int level);
    [[nodiscard]] static std::filesystem::path lastFile(const std::filesystem::path& folder,
                                                        int level, int age);

  private:
    void heard(int kind, const Component* source, float value);
    // Network and quitting change without a call the journal hears; they are looked at between
    // every two inputs, so their order among the others is kept.
    void noteStateChanges();
    // Whether the autopilot looked at the road this frame, and what it wrote.
    void noteAutopilot();
    void push(ReplayEvent event);
    void save(const LevelRunSummary& run, bool programEnded);
    // Writes a level run's replay as its last run, and as its best when it beat the best;
    // what went wrong, or nothing.
    static std::string write(const Replay& replay, const std::filesystem::path& folder);
    // A level run just begun races its level's best run, if the player has one.
    void raceTheBestRun();

    Engine& engine_;
    const Autopilot& autopilot_;
    Replay header_;
    std::filesystem::path folder_;
    std::ostream& err_;
    LevelRunWatch watch_;
    std::vector<ReplayEvent> events_;
    std::uint32_t frames_ = 0;
    bool online_;
    bool quit_ = false;
    PlayerInput player_;
    DrivingInput driving_;
    std::uint64_t autopilotFrames_ = 0;
    bool autopilotDriving_ = false;
    std::optional<DrivingInput> autopilotWrote_;  // this frame
    bool followingAutopilot_ = false;
    double seconds_ = 0;
    bool finished_ = false;
    std::thread writer_;
    std::string writerError_;  // the writer's, read once it is joined
};

}  // namespace owl
