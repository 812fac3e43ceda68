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
class Platform;

// Plays the run (its script, or until the game quits) in the main loop on a platform.
using PlayOn = std::function<void(Platform&)>;
// Opens a window and plays there; given by the executable, absent in tests (which then run
// headless). Returns the exit code.
using DesktopLauncher =
    std::function<int(Engine&, const RunOptions&, const std::vector<ScriptCommand>* script,
                      std::ostream& out, std::ostream& err, const PlayOn& play)>;

// The exit status of a run that ended with progress the disk would not take, after the game
// kept it and tried again all through the run.
inline constexpr int kExitProgressNotSaved = 3;

int runOwlroute(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                const DesktopLauncher& desktop = {});

}  // namespace owl
