// Crash safety of the player's progress: a child plays or writes through the store and is
// killed with SIGKILL at a random moment; the next start opens the store, and every value in
// it is one that was written, and every write that had returned is there.
//
//   owl_crash_test [--kills N] [--seed S]
//
// Two kinds of child, in turn: owlroute playing a random script (menus, store and garage
// presses with simulated ads whose rewards write the store, levels), whose trace logs each
// write once it has returned; and a writer that logs what it is about to write, writes it
// through the store and logs it again, in a tight loop, so that most of its kills land inside
// a write.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "core/Trace.h"
#include "store/PreferenceStore.h"
#include "store/SqlitePrefBackend.h"
#include "support/PrefRanges.h"
#include "support/RandomPlay.h"

namespace {

namespace fs = std::filesystem;
using owl::PrefValue;
using Store = std::map<std::string, PrefValue>;

struct Write {
    std::string key;
    PrefValue value;
};

// What the child's log says: the writes that returned, in order, and one write that may have
// been under way when the kill came (known for the writer, unknown for the game).
struct Log {
    std::vector<Write> returned;
    std::optional<Write> underWay;
    bool maybeUnderWay = false;
};

std::optional<PrefValue> valueOf(const std::string& key, const nlohmann::json& v) {
    const auto entry = owl::findPrefKey(key);
    const bool isInt = !entry ? v.is_number_integer() : entry->type == owl::PrefType::Int;
    if (!v.is_number()) return std::nullopt;
    if (isInt) return v.get<int>();
    return static_cast<float>(v.get<double>());
}

Log readLog(const fs::path& path) {
    Log log;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const auto line = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
        if (line.is_discarded() || !line.contains("kind")) continue;
        if (line["kind"] == "intent") {
            log.underWay = Write{line["key"], *valueOf(line["key"], line["value"])};
        } else if (line["kind"] == "pref") {
            log.returned.push_back({line["key"], *valueOf(line["key"], line["value"])});
            log.underWay.reset();
        }
    }
    // A line cut short by the kill is a write that returned, or one on its way.
    log.maybeUnderWay = start < text.size();
    return log;
}

std::string show(const PrefValue& v) {
    return std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v))
                                          : std::to_string(std::get<float>(v));
}

// Compares the reopened store with what was there before the child and what it logged.
// Returns the problems, empty when the store is exactly as the log allows.
std::string check(const Store& before, const Log& log, bool writer, const Store& after) {
    Store expected = before;
    for (const Write& w : log.returned) expected[w.key] = w.value;
    std::string problems;
    std::optional<std::string> differing;
    for (const auto& [key, value] : after) {
        const auto it = expected.find(key);
        if (it != expected.end() && it->second == value) continue;
        const bool matchesUnderWay =
            log.underWay && log.underWay->key == key && log.underWay->value == value;
        const bool unknownUnderWay = !writer && !differing;
        if (matchesUnderWay || unknownUnderWay) {
            differing = key;
            // The writer writes any value; the game's unlogged write must be one it can make.
            if (auto why = owl::test::prefRangeProblem(key, value); !writer && !why.empty())
                problems += "  " + key + " = " + show(value) + " is " + why + "\n";
            continue;
        }
        problems += "  " + key + " = " + show(value) + " was never written (expected " +
                    (it == expected.end() ? std::string("nothing") : show(it->second)) + ")\n";
    }
    for (const auto& [key, value] : expected)
        if (!after.contains(key))
            problems += "  " + key + " = " + show(value) + " had been written and is missing\n";
    return problems;
}

[[noreturn]] void runWriter(const fs::path& profile, const fs::path& logPath, unsigned seed) {
    std::ofstream logFile(logPath, std::ios::trunc);
    owl::Trace trace;
    trace.setSink(&logFile);
    auto opened = owl::SqlitePrefBackend::open(profile);
    owl::PreferenceStore store(std::move(opened.backend), trace);
    owl::test::RandomPlay random(seed);
    const auto& keys = owl::plainPrefKeys();
    for (;;) {
        const auto& key = keys[static_cast<std::size_t>(random.number(0, 17))];
        if (key.type == owl::PrefType::Int) {
            const int value = random.number(0, 14);
            trace.line("intent").str("key", key.name).num("value", value);
            store.setInt(key.name, value);
        } else {
            const float value = static_cast<float>(random.real(0, 1));
            trace.line("intent").str("key", key.name).num("value", value);
            store.setFloat(key.name, value);
        }
    }
}

pid_t startGame(const fs::path& profile, const fs::path& dir, const fs::path& log, unsigned seed) {
    owl::test::RandomPlay random(seed);
    const fs::path script = dir / "play.txt";
    {
        std::ofstream out(script);
        out << "wait 3.5\n";
        for (int i = 0; i < 3000; ++i) out << random.command() << '\n';
    }
    const pid_t child = fork();
    if (child != 0) return child;
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string seedText = std::to_string(seed);
    execl(OWLROUTE_BINARY, "owlroute", "--headless", "--profile", profile.c_str(), "--ads",
          "simulated", "--seed", seedText.c_str(), "--script", script.c_str(), "--trace",
          log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 20;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--kills") == 0) kills = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    const fs::path dir = fs::temp_directory_path() / ("owl-crash-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path profile = dir / "profile";
    const fs::path log = dir / "log.jsonl";
    owl::test::RandomPlay random(seed);

    Store before;
    int killed = 0, duringWrite = 0, committedUnlogged = 0, failures = 0;
    int writes[2] = {0, 0};  // game, writer
    for (int round = 0; round < kills; ++round) {
        const bool writer = round % 2 == 1;
        fs::remove(log);
        const unsigned childSeed = seed * 1000u + static_cast<unsigned>(round);
        pid_t child = -1;
        if (writer) {
            child = fork();
            if (child == 0) runWriter(profile, log, childSeed);
        } else {
            child = startGame(profile, dir, log, childSeed);
        }
        // Early kills land in the store's opening; later ones in play and in writes.
        const int delayMs = random.chance(0.15) ? random.number(0, 30) : random.number(30, 1500);
        std::this_thread::sleep_for(std::chrono::milliseconds(writer ? delayMs / 5 : delayMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;

        const Log written = readLog(log);
        writes[writer ? 1 : 0] += static_cast<int>(written.returned.size());
        if (written.underWay) ++duringWrite;
        auto opened = owl::SqlitePrefBackend::open(profile);
        const Store after = opened.backend->entries();
        std::string problems = check(before, written, writer, after);
        if (!opened.message.empty())
            problems += "  the store did not open cleanly: " + opened.message + "\n";
        Store logged = before;
        for (const Write& w : written.returned) logged[w.key] = w.value;
        if (after != logged) ++committedUnlogged;
        if (!problems.empty()) {
            ++failures;
            std::cerr << "kill " << round + 1 << " (" << (writer ? "writer" : "game") << ", "
                      << delayMs << " ms):\n"
                      << problems;
        }
        before = after;
    }
    std::printf(
        "crash_kills: %d of %d rounds, %d inside a write, %d with a write committed "
        "but not yet logged\n",
        killed, kills, duringWrite, committedUnlogged);
    std::printf(
        "crash_checks: %d game and %d writer writes logged, %zu keys stored, %d rounds "
        "failed\n",
        writes[0], writes[1], before.size(), failures);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return failures == 0 && killed > kills / 2 ? 0 : 1;
}
