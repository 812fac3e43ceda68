/*
 * Constructing the struct does all the work: it writes the script to a temporary folder, runs the
 * program on scene 2 with scripted ads, checks the exit code and reads the trace into memory. The
 * queries then search those stored lines as plain text, without parsing the JSON. Both count and
 * at build on with, which keeps the lines in trace order.
 */
#pragma once
// Runs the driving scene headless with a script and collects its trace: the lines, the scene
// time of the first line holding some fragments, and how many lines hold them.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/RunOwlroute.h"
#include "support/TempDir.h"

namespace owl::test {

struct DrivingScenario {
    DrivingScenario(const std::string& script, std::vector<std::string> extra = {},
                    int expectedExit = 0) {
        // The stream is a temporary, so the script is flushed and closed before the program starts
        // to read it.
        std::ofstream(dir / "s.txt") << script;
        std::vector<std::string> args{"--headless",
                                      "--ads",
                                      "scripted",
                                      "--scene",
                                      "2",
                                      "--profile",
                                      (dir / "p").string(),
                                      "--script",
                                      (dir / "s.txt").string(),
                                      "--trace",
                                      (dir / "t.jsonl").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        result = runOwlroute(args);
        // A wrong exit code is reported with the program's error output, yet the trace is still
        // read; an ASSERT cannot be used in a constructor, as it returns a value-less result.
        EXPECT_EQ(result.exitCode, expectedExit) << result.err;
        std::ifstream in(dir / "t.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }

    [[nodiscard]] std::vector<std::string> with(std::initializer_list<std::string> parts,
                                                double fromGameTime = -1) const {
        std::vector<std::string> found;
        for (const auto& line : lines) {
            bool all = true;
            for (const auto& p : parts) all = all && line.find(p) != std::string::npos;
            // A line without a "t" field counts as time -1, so it passes the default limit but is
            // dropped by a limit of 0 or more.
            if (all && gameTime(line) >= fromGameTime) found.push_back(line);
        }
        return found;
    }
    [[nodiscard]] std::size_t count(std::initializer_list<std::string> parts) const {
        return with(parts).size();
    }
    // Game time of the first line holding every part; -1 when there is none.
    [[nodiscard]] double at(std::initializer_list<std::string> parts, double from = -1) const {
        const auto found = with(parts, from);
        return found.empty() ? -1.0 : gameTime(found.front());
    }
    static double clock(const std::string& line, const char* key) {
        const auto pos = line.find(std::string("\"") + key + "\":");
        // The 3 covers two quotes and the colon: for key "t" the number starts 4 characters after
        // the match, and stod stops at the comma or brace behind it.
        return pos == std::string::npos ? -1.0
                                        : std::stod(line.substr(pos + std::string(key).size() + 3));
    }
    static double gameTime(const std::string& line) { return clock(line, "t"); }

    TempDir dir;
    RunResult result;
    std::vector<std::string> lines;
};

}  // namespace owl::test
