#pragma once
// Scenario scripts: one command per line, '#' starts a comment. Parsing checks every command's
// name and arguments, so a bad script is refused before the run begins.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace owl {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." for the first bad line; empty when the script is good
};

ParsedScript parseScenarioScript(std::string_view text);

// Reads and parses a script file; the error names the file.
ParsedScript loadScenarioScript(const std::string& path);

}  // namespace owl
