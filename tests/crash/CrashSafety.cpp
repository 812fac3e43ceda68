// Crash safety of the player's progress: a child plays or writes through the store and is
// killed with SIGKILL at a random moment; the next start opens the store, and it holds exactly
// what the child's own record of its writes allows: every write that returned, every group
// whose commit returned, and the one write or group under way whole or not at all. The game's
// store also keeps the rules between keys (a counter at its target has its unlock, a level first
// finished at or above "UnlockLevel" raised it).
//
//   owl_crash_test [--kills N] [--seed S] [--fault lose-last-write|split-groups]
//
// Two kinds of child, in turn, each on a profile of its own: the game playing a random script
// (menus, store and garage presses with simulated ads whose rewards write the store, levels),
// for a player who starts one video short of every unlock or, every other 10 rounds, afresh;
// and a writer that writes random keys and groups of keys in a tight loop, so that most of its
// kills land inside a write. Both write through a RecordingBackend over the SQLite store.
//
// With --fault the store is broken on purpose, and the program succeeds only when the checks
// catch it: lose-last-write holds every write back until the next one, split-groups commits a
// group's writes one by one.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/HeadlessPlatform.h"
#include "app/MainLoop.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/TeleportCommand.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/Trace.h"
#include "crash/RecordingBackend.h"
#include "crash/WriteRecord.h"
#include "physics/PhysicsWorld.h"
#include "scenes/AdsConfig.h"
#include "scenes/BusCatalog.h"
#include "scenes/BusTemplates.h"
#include "scenes/CityPlan.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/GameServices.h"
#include "shell/StoreUnlocks.h"
#include "store/PreferenceStore.h"
#include "store/SqlitePrefBackend.h"
#include "support/PrefRanges.h"
#include "support/RandomPlay.h"
#include "support/StoreRules.h"

namespace {

namespace fs = std::filesystem;
using owl::PrefValue;
using owl::test::StoreFault;
using Store = std::map<std::string, PrefValue>;

// The game's data files, read once before the children are forked.
struct Content {
    owl::AdsConfig ads;
    owl::UiLayoutFile ui;
    std::shared_ptr<const owl::LevelCatalog> levels;
};

Content loadContent() {
    auto ads = owl::AdsConfig::load(owl::AdsConfig::defaultPath());
    auto ui = owl::UiLayoutFile::load(owl::UiLayoutFile::defaultPath());
    auto levels = owl::LevelCatalog::loadWithCity(owl::LevelCatalog::defaultPath(),
                                                  owl::CityPlan::defaultPath());
    auto buses = owl::BusCatalog::load(owl::BusCatalog::defaultPath());
    for (const std::string* e : {&ads.error, &ui.error, &levels.error, &buses.error})
        if (!e->empty()) {
            std::cerr << *e << '\n';
            std::exit(2);
        }
    owl::useBusCatalog(std::move(buses.catalog));
    return {std::move(ads.config), std::move(ui.layout),
            std::make_shared<const owl::LevelCatalog>(std::move(levels.catalog))};
}

std::unique_ptr<owl::PrefBackend> recordedStore(const fs::path& profile, const fs::path& record,
                                                StoreFault fault) {
    auto opened = owl::SqlitePrefBackend::open(profile);
    return std::make_unique<owl::test::RecordingBackend>(std::move(opened.backend), record, fault);
}

// The game as owlroute starts it (the start-up repair included), playing a random script with
// simulated ads until it is killed.
[[noreturn]] void runGame(const Content& content, const fs::path& profile, const fs::path& record,
                          unsigned seed, StoreFault fault) {
    owl::test::RandomPlay random(seed);
    std::string script = "wait 3.5\n";
    for (int i = 0; i < 3000; ++i) script += random.command() + '\n';
    const auto parsed = owl::parseScenarioScript(script);
    if (!parsed.error.empty()) _exit(3);

    owl::EngineConfig config;
    config.scenes = owl::gameScenes(content.ads, content.ui, content.levels);
    config.seed = seed;
    owl::Engine engine(std::move(config));
    owl::GameServicesConfig services;
    services.prefs = recordedStore(profile, record, fault);
    services.ads = content.ads.networks;
    services.ads.backend = owl::AdBackend::Simulated;
    services.seed = seed;
    owl::registerGameServices(engine, std::move(services));
    owl::repairInterruptedUnlocks(owl::PreferenceStore::of(engine));
    owl::PhysicsWorld::install(engine);
    if (!engine.startScene(0)) _exit(3);
    owl::HeadlessPlatform headless;
    owl::MainLoop loop(engine, headless);
    owl::ScenarioRunner runner(engine, loop);
    owl::addTeleportCommand(runner);
    runner.run(parsed.commands);
    _exit(0);
}

// Random keys and values, alone or two to four in a group, as fast as the store takes them.
[[noreturn]] void runWriter(const fs::path& profile, const fs::path& record, unsigned seed,
                            StoreFault fault) {
    owl::Trace trace;
    owl::PreferenceStore store(recordedStore(profile, record, fault), trace);
    owl::test::RandomPlay random(seed);
    const auto& keys = owl::plainPrefKeys();
    auto writeOne = [&] {
        const auto& key = keys[static_cast<std::size_t>(random.number(0, 17))];
        if (key.type == owl::PrefType::Int)
            store.setInt(key.name, random.number(0, 14));
        else
            store.setFloat(key.name, static_cast<float>(random.real(0, 1)));
    };
    for (;;) {
        if (random.chance(0.3)) {
            const auto together = store.group();
            for (int n = random.number(2, 4); n > 0; --n) writeOne();
        } else {
            writeOne();
        }
    }
}

// A player one watched video short of every unlock, so that grants reach their targets often;
// or, every other time, a fresh install.
Store startPlayer(const fs::path& profile, bool oneShort) {
    fs::remove_all(profile);
    auto opened = owl::SqlitePrefBackend::open(profile);
    if (oneShort)
        for (const auto& unlock : owl::kStoreUnlocks)
            opened.backend->write(unlock.counterKey, unlock.target - 1);
    return opened.backend->entries();
}

pid_t fork_(const std::function<void()>& child) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    child();
    _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 20;
    unsigned seed = 1;
    StoreFault fault = StoreFault::None;
    std::string faultName = "none";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--kills") == 0) kills = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--fault") == 0) {
            faultName = argv[i + 1];
            if (faultName == "lose-last-write")
                fault = StoreFault::LoseLastWrite;
            else if (faultName == "split-groups")
                fault = StoreFault::SplitGroups;
            else if (faultName != "none") {
                std::cerr << "owl_crash_test: unknown fault " << faultName << '\n';
                return 2;
            }
        }
    }
    const Content content = loadContent();
    const fs::path dir = fs::temp_directory_path() / ("owl-crash-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path profiles[2] = {dir / "game", dir / "writer"};
    const fs::path record = dir / "record.txt";
    owl::test::RandomPlay random(seed);

    Store before[2];
    int killed = 0, underWay = 0, groupsUnderWay = 0, landedUnrecorded = 0, failures = 0;
    int failedBy[2] = {0, 0};  // game, writer
    int ruleFailures = 0;
    int writes[2] = {0, 0}, groups[2] = {0, 0};
    for (int round = 0; round < kills; ++round) {
        const int writer = round % 2;
        if (round % 20 == 0) before[0] = startPlayer(profiles[0], round % 40 == 0);
        fs::remove(record);
        const unsigned childSeed = seed * 1000u + static_cast<unsigned>(round);
        const pid_t child = fork_([&] {
            if (writer)
                runWriter(profiles[1], record, childSeed, fault);
            else
                runGame(content, profiles[0], record, childSeed, fault);
        });
        // Early kills land in the store's opening; later ones in play and in writes.
        const int delayMs = random.chance(0.15) ? random.number(0, 30) : random.number(30, 1500);
        std::this_thread::sleep_for(std::chrono::milliseconds(writer ? delayMs / 5 : delayMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;

        const auto written = owl::test::WriteRecord::replay(record, before[writer]);
        writes[writer] += written.returnedWrites();
        groups[writer] += written.committedGroups();
        if (written.writeUnderWay()) ++underWay;
        if (written.groupUnderWay()) ++groupsUnderWay;
        auto opened = owl::SqlitePrefBackend::open(profiles[writer]);
        const Store after = opened.backend->entries();
        if (written.writeUnderWay() && after != written.kept()) ++landedUnrecorded;
        std::string problems = written.problems(after);
        if (!opened.message.empty())
            problems += "  the store did not open cleanly: " + opened.message + "\n";
        if (!writer) {
            const std::string rules = owl::test::crossKeyProblems(before[0], after);
            if (!rules.empty()) ++ruleFailures;
            problems += rules;
            for (const auto& [key, value] : after)
                if (auto why = owl::test::prefRangeProblem(key, value); !why.empty())
                    problems += "  " + key + " is " + why + "\n";
        }
        if (!problems.empty()) {
            ++failures;
            ++failedBy[writer];
            std::cerr << "kill " << round + 1 << " (" << (writer ? "writer" : "game") << ", "
                      << delayMs << " ms):\n"
                      << problems;
        }
        before[writer] = after;
    }
    std::printf(
        "crash_kills: %d of %d rounds, %d inside a write (%d inside a group's commit), %d with "
        "the write under way landed\n",
        killed, kills, underWay, groupsUnderWay, landedUnrecorded);
    std::printf(
        "crash_checks: game %d writes (%d groups) and writer %d writes (%d groups) returned, "
        "%zu game keys stored; rounds failed: %d game (%d breaking a rule between keys), %d "
        "writer\n",
        writes[0], groups[0], writes[1], groups[1], before[0].size(), failedBy[0], ruleFailures,
        failedBy[1]);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (fault != StoreFault::None) {
        std::printf("crash_fault: %s caught in %d of %d rounds\n", faultName.c_str(), failures,
                    kills);
        return failures > 0 ? 0 : 1;
    }
    return failures == 0 && killed > kills / 2 ? 0 : 1;
}
