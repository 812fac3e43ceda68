#pragma once
// The desktop front end: the same engine, scenes and scenario runner as headless, on the real
// clock, with a window, sound and the player's devices. Scripts work here too: each of their
// frames is a real frame, polled and drawn.
#include <ostream>
#include <vector>

#include "app/RunOptions.h"
#include "app/ScenarioScript.h"

namespace owl {

class Engine;
class ScenarioRunner;

class DesktopRunner {
  public:
    DesktopRunner(Engine& engine, ScenarioRunner& runner, const RunOptions& options);
    // Opens the window and plays until the player quits (or the script or time cap ends the
    // run); the exit code, 1 when no window can be opened.
    int run(const std::vector<ScriptCommand>* script, std::ostream& out, std::ostream& err);

  private:
    Engine& engine_;
    ScenarioRunner& runner_;
    const RunOptions& options_;
};

// The launcher `runOwlroute` calls when --headless is not given.
int runDesktop(Engine& engine, ScenarioRunner& runner, const RunOptions& options,
               const std::vector<ScriptCommand>* script, std::ostream& out, std::ostream& err);

}  // namespace owl
