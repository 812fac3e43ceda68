#pragma once
// Runs the owlroute program as the player's machine would: its own process, a fresh profile, a
// script given as text, and the trace read back as data with the exit code, stdout and stderr.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"
#include "support/TraceQuery.h"

extern char** environ;

namespace owl::test {

struct ProgramOutput {
    int exitCode = -1;
    std::string out, err;
};

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file's lines, without their line ends (a trace, to compare line for line).
inline std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// Every file under `folder` with its bytes, to show a run left a profile as it found it.
inline std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] =
                readWholeFile(entry.path());
    return files;
}

// Runs owlroute with exactly these arguments; a death by a signal reads as 128 + the signal.
inline ProgramOutput runProgram(const std::vector<std::string>& args) {
    TempDir dir;
    const auto outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> line{OWLROUTE_BINARY};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The player's settings file stays out of reach: a run with a window reads and writes one
    // in this run's own config folder, never the machine's.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("XDG_CONFIG_HOME=")) env.emplace_back(*e);
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ProgramOutput output;
    if (posix_spawn(&pid, OWLROUTE_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        ADD_FAILURE() << "cannot start " << OWLROUTE_BINARY;
        return output;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    output.out = readWholeFile(outPath);
    output.err = readWholeFile(errPath);
    return output;
}

// One headless run: `--headless --profile P --script S --trace T` and then `args`. The profile
// is fresh unless `setUpProfile` writes one first, and stays in the run's folder for a look
// afterwards (`prefs()`); a run with no script text gets no --script.
class OwlrouteRun {
  public:
    using ProfileSetUp = std::function<void(const std::filesystem::path& profile)>;

    explicit OwlrouteRun(const std::string& script, std::vector<std::string> args = {},
                         int expectedExit = 0, const ProfileSetUp& setUpProfile = {})
        : profile_((dir_ / "p").string()) {
        if (setUpProfile) setUpProfile(profile_);
        std::vector<std::string> full{"--headless", "--profile", profile_};
        if (!script.empty()) {
            std::ofstream(dir_ / "s.txt") << script;
            full.insert(full.end(), {"--script", (dir_ / "s.txt").string()});
        }
        full.insert(full.end(), {"--trace", (dir_ / "t.jsonl").string()});
        full.insert(full.end(), args.begin(), args.end());
        output_ = runProgram(full);
        EXPECT_EQ(output_.exitCode, expectedExit) << output_.err;
        std::ifstream in(dir_ / "t.jsonl");
        for (std::string line; std::getline(in, line);) trace.add(line);
    }

    [[nodiscard]] int exitCode() const { return output_.exitCode; }
    [[nodiscard]] const std::string& out() const { return output_.out; }
    [[nodiscard]] const std::string& err() const { return output_.err; }
    [[nodiscard]] const std::string& profile() const { return profile_; }
    [[nodiscard]] const TempDir& dir() const { return dir_; }
    // The store as `--print-prefs` prints it after the run.
    [[nodiscard]] Json prefs() const {
        const auto dump = runProgram({"--profile", profile_, "--print-prefs"});
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return Json::parse(dump.out, nullptr, false);
    }

    ParsedTrace trace;

  private:
    TempDir dir_;
    std::string profile_;
    ProgramOutput output_;
};

// The driving scene straight away (`--scene 2`), the ad networks scripted.
inline std::vector<std::string> drivingSceneArgs(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--ads", "scripted", "--scene", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// A headless run of the driving scene.
class DrivingRun : public OwlrouteRun {
  public:
    explicit DrivingRun(const std::string& script, std::vector<std::string> extra = {},
                        int expectedExit = 0)
        : OwlrouteRun(script, drivingSceneArgs(std::move(extra)), expectedExit) {}
};

}  // namespace owl::test
