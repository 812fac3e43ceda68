#pragma once
// Runs owlroute in-process with a command line, capturing what it prints.
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"

namespace owl::test {

struct RunResult {
    int exitCode;
    std::string out, err;
};

inline RunResult runOwlroute(std::vector<std::string> args) {
    args.insert(args.begin(), "owlroute");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = owl::runOwlroute(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

}  // namespace owl::test
