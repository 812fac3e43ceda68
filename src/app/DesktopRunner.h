#pragma once
// The desktop front end: the same engine, scenes, main loop and scenario runner as headless, on
// the desktop platform: the real clock, a window, sound and the player's devices. Scripts work
// here too: each of their frames is a real frame, polled and drawn.
#include <ostream>
#include <vector>

#include "app/Program.h"
#include "app/RunOptions.h"
#include "app/ScenarioScript.h"

namespace owl {

class Engine;

// The launcher `runOwlroute` calls when --headless is not given: opens the window and plays
// until the player quits (or the script or time cap ends the run); the exit code, 1 when no
// window can be opened.
int runDesktop(Engine& engine, const RunOptions& options, const std::vector<ScriptCommand>* script,
               std::ostream& out, std::ostream& err, const PlayOn& play);

}  // namespace owl
