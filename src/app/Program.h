#pragma once
// owlroute as a function, so tests can run it in-process: parses the command line, opens the
// player's store, runs the game headless, and returns the exit code.
#include <ostream>

namespace owl {

int runOwlroute(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace owl
