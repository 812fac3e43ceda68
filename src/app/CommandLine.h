#pragma once
// Reads owlroute's command line into RunOptions. Bad input is refused with one clear line.
#include <string>

#include "app/RunOptions.h"
#include "shell/PrefKeys.h"

namespace owl {

struct CommandLineResult {
    RunOptions options;
    // Set when the run must end at once: 0 after --help, 2 after an error.
    std::optional<int> exitCode;
    std::string output;  // the help text or the error line
};

CommandLineResult parseCommandLine(int argc, const char* const* argv);

// "KEY=VALUE" checked against the key table: the key must exist and the value fit its type.
// Returns an error message, empty on success.
std::string parsePrefAssignment(const std::string& text, PrefAssignment& out);

// A key's range as --pref states it ("0 to 14", "0 or more").
std::string prefRangeText(const PrefKey& key);
// The table --list-prefs prints: every key with its type, default, range and meaning.
std::string prefKeyList();

}  // namespace owl
