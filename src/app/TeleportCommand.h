#pragma once
// The script's `teleport TARGET`: puts the bus just before `checkpoint N`, `finish`, `reset`
// or `obstacle N` of the current level, moving towards it, so physics reports the real contact.
#include <string>
#include <vector>

namespace owl {

class ScenarioRunner;
struct ScriptCommand;

void addTeleportCommand(ScenarioRunner& runner);

// Checks a `teleport` line's arguments; empty when they are good.
std::string checkTeleportArguments(const std::vector<std::string>& args);

}  // namespace owl
