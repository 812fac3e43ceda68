#pragma once
// owlroute as a function, so tests can run it in-process: parses the command line, opens the
// player's store, runs the game headless or in a window, and returns the exit code.
#include <functional>
#include <ostream>
#include <vector>

#include "app/RunOptions.h"
#include "app/ScenarioScript.h"

namespace owl {

class Engine;
class ScenarioRunner;

// Runs the game in a window; given by the executable, absent in tests (which then run headless).
using DesktopLauncher = std::function<int(Engine&, ScenarioRunner&, const RunOptions&,
                                          const std::vector<ScriptCommand>* script,
                                          std::ostream& out, std::ostream& err)>;

int runOwlroute(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                const DesktopLauncher& desktop = {});

}  // namespace owl
