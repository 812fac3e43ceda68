#pragma once
// `--autopilot` without a script: plays the game as a player would. From the splash it waits
// for the menu, opens the levels panel and presses the level's button; in the driving scene the
// autopilot drives; on the win menu it presses next level, on the fail menu replay. It prints
// one line per level run (level, result, game time, hits spent) and a closing summary, and
// quits after the last level of its range, or after failing one level three runs in a row.
#include <chrono>
#include <ostream>
#include <string>

namespace owl {

class Autopilot;
class Engine;

class AutopilotRun {
  public:
    // `first` and `last` are level indexes (0-based); a negative `first` plays just the level
    // the run finds itself in (a run started in the driving scene).
    AutopilotRun(Engine& engine, Autopilot& autopilot, int first, int last, std::ostream& out,
                 std::ostream& err);

    // Before every frame: looks at the screen and presses what a player would.
    void beforeFrame();
    // The closing summary; true when every level of the range was finished.
    bool finish();
    [[nodiscard]] bool allFinished() const noexcept { return finished_ == last_ - first_ + 1; }

  private:
    bool press(const std::string& handler, int argument = -1);
    void report(int level, bool won);

    Engine& engine_;
    Autopilot& autopilot_;
    int first_, last_;
    std::ostream& out_;
    std::ostream& err_;
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
    double nextLook_ = 0.0;      // game time of the next look at the menus
    double runStart_ = -1.0;     // game time the current level run began
    double runLoadedAt_ = -1.0;  // game time the watched level run's scene loaded
    bool reported_ = false;
    int finished_ = 0, failedRuns_ = 0, failedInARow_ = 0;
    double levelsTime_ = 0.0;
    bool done_ = false;
};

}  // namespace owl
