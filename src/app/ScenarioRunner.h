#pragma once
// Carries out scenario commands on a running engine, asking the main loop for each frame.
// Commands that cannot be carried out (no such button) become `error` trace lines and the run
// goes on.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ScenarioScript.h"

namespace owl {

class Engine;
class MainLoop;

class ScenarioRunner {
  public:
    using Handler = std::function<void(const ScriptCommand&)>;

    ScenarioRunner(Engine& engine, MainLoop& loop);

    // Adds or replaces a command (later layers add driving, ads and the autopilot).
    void setCommand(const std::string& name, Handler handler) {
        handlers_[name] = std::move(handler);
    }
    // Hears the commands that change the game without a player's input (`ad`, `teleport`) and
    // the errors of the others, so a replay can carry them out again.
    struct Listener {
        std::function<void(const ScriptCommand&)> command;
        std::function<void(const std::string&)> error;
    };
    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Carries out one `ad` or `teleport` command now (a replay's).
    void carryOut(const ScriptCommand& command);
    // Ends the run once this much game time has passed.
    void setMaxSeconds(std::optional<double> seconds) { maxSeconds_ = seconds; }

    // Runs the commands in order; stops early when the game quits or the time cap is reached.
    void run(const std::vector<ScriptCommand>& commands);
    // Runs frames until the game quits or the cap is reached (a run without a script).
    void runUntilDone();

    void stepFrame();
    void runFrames(long long count);
    void runSeconds(double seconds);
    [[nodiscard]] bool finished() const;
    void reportError(const std::string& text);

  private:
    void click(const ScriptCommand& command);
    void slide(const ScriptCommand& command);
    // Holds throttle and steering for the given game time, then releases them.
    void drive(const ScriptCommand& command);
    void ad(const ScriptCommand& command);
    // A press and release of the pointer at a screen point, landing where a player's would.
    void tap(const ScriptCommand& command);
    // A key as the keyboard gives it to the game; each takes a frame (a tap of H two).
    void key(const ScriptCommand& command);
    // The picture is read from the frame being drawn, so the command runs one frame.
    void screenshot(const ScriptCommand& command);

    Engine& engine_;
    MainLoop& loop_;
    std::map<std::string, Handler> handlers_;
    std::optional<double> maxSeconds_;
    Listener listener_;
    bool carryingOut_ = false;  // errors of a heard command come again when it is carried out
};

}  // namespace owl
