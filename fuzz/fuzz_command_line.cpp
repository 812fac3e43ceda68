// The command line: bytes split at NUL and newline into arguments; every input is either
// accepted or refused with one message and exit code 2 (0 for help).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"owlroute"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    const auto result = owl::parseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (result.exitCode && *result.exitCode != 0 && *result.exitCode != 2) __builtin_trap();
    if (result.exitCode == 2 && result.output.empty()) __builtin_trap();
    return 0;
}
