// Soak: many headless level runs in one process, each pressing random visible buttons, moving
// sliders, flipping the network, answering ads at random and driving at random, on the player's
// SQLite store in a profile folder of its own. After every run the store must read back, each
// stored value must be in its key's range and the keys must keep the rules between them (a
// counter at its target has its unlock, a level first finished at or above "UnlockLevel" raised
// it); the peak memory of the last hundred runs must stay within 10% of the first hundred's (the
// heap's peak; without a sanitizer the resident set's too). Built with the sanitizers, a report
// stops the run.
//
//   owl_soak [--runs N] [--seed S]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/HeadlessPlatform.h"
#include "app/MainLoop.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/TeleportCommand.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "core/Trace.h"
#include "physics/PhysicsWorld.h"
#include "scenes/AdsConfig.h"
#include "scenes/BusCatalog.h"
#include "scenes/BusTemplates.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/GameServices.h"
#include "shell/StoreUnlocks.h"
#include "soak/HeapGauge.h"
#include "store/PreferenceStore.h"
#include "store/SqlitePrefBackend.h"
#include "support/PrefRanges.h"
#include "support/RandomPlay.h"
#include "support/StoreRules.h"
#include "ui/Button.h"
#include "ui/Slider.h"

#if defined(__SANITIZE_ADDRESS__)
// A small quarantine, and freed memory handed back to the system at once, so that the resident
// set printed stays near the game's; the goal itself is judged on the heap (see main).
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=0";
}
#endif

namespace owl {
namespace {

// Handlers that end the program; pressed now and then, since they are buttons too.
bool quits(const std::string& handler) {
    return handler == "ExitMenuYesButton" || handler == "ExitGame";
}

// The resident set's peak since the last reset, in kB (reset per run through clear_refs).
long peakKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}
long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Content {
    AdsConfig ads;
    UiLayoutFile ui;
    std::shared_ptr<const LevelCatalog> levels;
};

Content loadContent() {
    Content c;
    auto ads = AdsConfig::load(AdsConfig::defaultPath());
    auto ui = UiLayoutFile::load(UiLayoutFile::defaultPath());
    auto levels = LevelCatalog::load(LevelCatalog::defaultPath());
    auto buses = BusCatalog::load(BusCatalog::defaultPath());
    for (const std::string* e : {&ads.error, &ui.error, &levels.error, &buses.error})
        if (!e->empty()) {
            std::cerr << *e << '\n';
            std::exit(2);
        }
    useBusCatalog(std::move(buses.catalog));
    c.ads = std::move(ads.config);
    c.ui = std::move(ui.layout);
    c.levels = std::make_shared<const LevelCatalog>(std::move(levels.catalog));
    return c;
}

void runCommand(ScenarioRunner& runner, const std::string& text) {
    const auto parsed = parseScenarioScript(text);
    if (!parsed.error.empty()) {
        std::cerr << "soak: bad command \"" << text << "\": " << parsed.error << '\n';
        std::exit(1);
    }
    runner.run(parsed.commands);
}

// An ad answer of the scripted networks: any outcome, in any order.
std::string randomAdAnswer(test::RandomPlay& random) {
    static const char* kinds[] = {"largeBanner", "interstitialMain", "interstitialGame",
                                  "interstitialRewarded", "rewardedVideo"};
    static const char* events[] = {"opening", "closed", "rewarded", "left"};
    static const char* results[] = {"finished", "skipped", "failed"};
    const std::string kind = kinds[random.number(0, 4)];
    switch (random.number(0, 3)) {
        case 0:
            return std::string("ad nimbo ready default ") + (random.chance(0.5) ? "yes" : "no");
        case 1:
            return std::string("ad nimbo result ") + results[random.number(0, 2)];
        case 2:
            return "ad admob load " + kind + (random.chance(0.7) ? " ok" : " fail");
        default:
            return "ad admob event " + kind + " " + events[random.number(0, 3)] +
                   (random.chance(0.2) ? " thread" : "");
    }
}

// One level run: from a random scene, about a minute of random play.
struct Tally {
    long levelRuns = 0, writes = 0, presses = 0, rewards = 0;
};

void playOneRun(const Content& content, test::RandomPlay& random,
                const std::filesystem::path& profile, unsigned seed, Tally& tally,
                test::HeapGauge& heap) {
    EngineConfig config;
    config.device = {1280, 720, 4096,
                     random.chance(0.8) ? NetworkReachability::ViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable};
    // The player's progress carries from run to run in the store on disk, as across restarts of
    // the game.
    auto opened = SqlitePrefBackend::open(profile);
    if (!opened.message.empty()) std::clog << opened.message << '\n';
    config.scenes = gameScenes(content.ads, content.ui, content.levels);
    GameServicesConfig services;
    services.prefs = std::move(opened.backend);
    services.ads = content.ads.networks;
    const bool scriptedAds = random.chance(0.3);
    services.ads.backend = scriptedAds ? AdBackend::Scripted : AdBackend::Simulated;
    services.seed = seed;
    config.seed = seed;
    Engine engine(std::move(config));
    registerGameServices(engine, std::move(services));
    repairInterruptedUnlocks(PreferenceStore::of(engine));
    PhysicsWorld::install(engine);
    bool drove = false;
    long sceneLoads = 0;
    engine.trace().setListener([&](const std::string& line) {
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        const std::string kind = entry.is_object() ? entry.value("kind", "") : "";
        if (kind == "scene") ++sceneLoads;
        if (kind != "pref") return;
        ++tally.writes;
        const std::string key = entry.value("key", "");
        if (key.ends_with("AdCounter") || key.ends_with("Upgraded")) ++tally.rewards;
    });
    const int scene = random.chance(0.6) ? 1 : random.number(0, 2);
    if (!engine.startScene(scene)) std::exit(1);
    HeadlessPlatform headless;
    MainLoop loop(engine, headless);
    ScenarioRunner runner(engine, loop);
    addTeleportCommand(runner);
    runner.setMaxSeconds(60.0);
    loop.setBeforeFrame([&heap] { heap.sample(); });

    while (!runner.finished()) {
        switch (random.number(0, 9)) {
            case 0:
            case 1:
            case 2: {
                // Any button on screen, interactable or not, as a finger would find it.
                std::vector<Button*> visible;
                engine.forEach<Button>([&](Button& b) {
                    if (b.object().activeInHierarchy()) visible.push_back(&b);
                });
                if (visible.empty()) break;
                Button* b = visible[static_cast<std::size_t>(
                    random.number(0, static_cast<int>(visible.size()) - 1))];
                if (quits(b->handler()) && !random.chance(0.05)) break;
                ++tally.presses;
                if (b->held()) {
                    // A held button (the horn) is let go later, unless a scene load has
                    // discarded it meanwhile.
                    const long loadsBefore = sceneLoads;
                    b->press();
                    runner.runFrames(random.number(1, 30));
                    if (sceneLoads == loadsBefore) b->release();
                } else {
                    b->press();
                }
                break;
            }
            case 3: {
                std::vector<Slider*> sliders;
                engine.forEach<Slider>([&](Slider& s) {
                    if (s.object().activeInHierarchy()) sliders.push_back(&s);
                });
                if (!sliders.empty())
                    sliders[static_cast<std::size_t>(
                                random.number(0, static_cast<int>(sliders.size()) - 1))]
                        ->setValue(static_cast<float>(random.real(-0.5, 1.5)));
                break;
            }
            case 4:
                engine.app().setReachability(random.chance(0.7)
                                                 ? NetworkReachability::ViaLocalAreaNetwork
                                                 : NetworkReachability::NotReachable);
                break;
            case 5:
                if (scriptedAds) runCommand(runner, randomAdAnswer(random));
                break;
            case 6:
            case 7:
                if (engine.activeScene() == 2) runCommand(runner, random.levelDriving());
                break;
            default:
                runner.runSeconds(random.real(0.05, 3.0));
        }
        drove = drove || engine.activeScene() == 2;
    }
    if (drove) ++tally.levelRuns;
}

// One run's memory, in kB: the resident set's peak and what stays resident after it, the
// heap's peak and what stays live after it, and what the allocator has mapped for the heap.
struct RunMemory {
    double rssPeak = 0, rssAfter = 0, heapPeak = 0, heapAfter = 0, heapMapped = 0;
};

// The goal is only as good as the gauge: one that missed allocations would call any soak flat.
bool gaugeSeesAllocations(test::HeapGauge& heap) {
    constexpr std::size_t kBlock = 4u << 20;
    static char* volatile held = nullptr;  // volatile: the block must really be allocated
    heap.startRun();
    held = new char[kBlock];
    heap.sample();
    delete[] held;
    held = nullptr;
    return heap.runPeak() >= kBlock;
}

double mean(const std::vector<RunMemory>& runs, std::size_t from, std::size_t count,
            double RunMemory::*figure) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += runs[i].*figure;
    return sum / static_cast<double>(count);
}

}  // namespace
}  // namespace owl

int main(int argc, char** argv) {
    int runs = 100;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    const owl::Content content = owl::loadContent();
    owl::test::RandomPlay random(seed);
    owl::test::HeapGauge heap;
    if (!owl::gaugeSeesAllocations(heap)) {
        std::cerr << "soak: the heap gauge missed a 4 MB allocation\n";
        return 2;
    }
    const auto profile =
        std::filesystem::temp_directory_path() / ("owl-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(profile);
    std::vector<owl::RunMemory> memory;
    memory.reserve(static_cast<std::size_t>(runs));
    int badValues = 0, brokenRules = 0, unreadable = 0;
    std::map<std::string, owl::PrefValue> lastStored;  // what the run before left
    owl::Tally tally;
    // The first hundred runs against the last hundred; a shorter soak compares its halves, so
    // that the two never overlap (overlapping windows would call any growth flat).
    const int window = std::max(1, std::min(100, runs / 2));
    constexpr double kAllowedGrowth = 0.10;
    const bool verbose = std::getenv("OWL_SOAK_VERBOSE") != nullptr;
    // The runner reports every press that finds no button; random play makes many of them.
    std::ostream report(std::cerr.rdbuf());
    std::cerr.rdbuf(nullptr);
    for (int run = 0; run < runs; ++run) {
        // Now and then a new player, so that both fresh and advanced profiles are played.
        if (run % 50 == 0) {
            std::filesystem::remove_all(profile);
            lastStored.clear();
        }
        owl::resetPeak();
        heap.startRun();
        owl::playOneRun(content, random, profile, seed * 100000u + static_cast<unsigned>(run),
                        tally, heap);
        const owl::RunMemory m{static_cast<double>(owl::peakKb()),
                               static_cast<double>(owl::residentKb()),
                               static_cast<double>(heap.runPeak()) / 1024.0,
                               static_cast<double>(owl::test::HeapGauge::live()) / 1024.0,
                               static_cast<double>(owl::test::HeapGauge::heapSize()) / 1024.0};
        memory.push_back(m);
        if (verbose)
            report << "run " << run + 1 << " rss_peak " << m.rssPeak << " rss_after " << m.rssAfter
                   << " heap_peak " << static_cast<long>(m.heapPeak) << " heap_after "
                   << static_cast<long>(m.heapAfter) << " heap_mapped "
                   << static_cast<long>(m.heapMapped) << " kB" << std::endl;
        if (verbose && (run + 1 == window || run + 1 == runs)) heap.printAllocatorStats();
        // What the run left on disk, read as the next start of the game would find it.
        const auto stored = owl::SqlitePrefBackend::readStored(profile);
        if (!stored.error.empty()) {
            ++unreadable;
            report << "run " << run + 1 << ": " << stored.error << '\n';
        }
        for (const auto& [key, value] : stored.entries) {
            if (auto why = owl::test::prefRangeProblem(key, value); !why.empty()) {
                ++badValues;
                report << "run " << run + 1 << ": " << key << " is " << why << '\n';
            }
        }
        if (auto broken = owl::test::crossKeyProblems(lastStored, stored.entries);
            !broken.empty()) {
            ++brokenRules;
            report << "run " << run + 1 << ": the store breaks a rule between keys:\n" << broken;
        }
        lastStored = stored.entries;
    }
    std::error_code removed;
    std::filesystem::remove_all(profile, removed);
    const std::size_t lastFrom = memory.size() - static_cast<std::size_t>(window);
    auto growthOf = [&](double owl::RunMemory::*figure, const char* name) {
        const double first = owl::mean(memory, 0, static_cast<std::size_t>(window), figure);
        const double last = owl::mean(memory, lastFrom, static_cast<std::size_t>(window), figure);
        const double growth = first > 0 ? (last - first) / first : 0.0;
        std::printf("soak_%s_kb: first %d runs %.0f, last %d runs %.0f (%+.1f%%)\n", name, window,
                    first, window, last, growth * 100.0);
        return growth;
    };
    std::printf(
        "soak_runs: %d (%ld in a level), %ld presses, %ld store writes (%ld rewards), "
        "stored values out of range: %d, runs breaking a rule between keys: %d, runs leaving "
        "the store unreadable: %d\n",
        runs, tally.levelRuns, tally.presses, tally.writes, tally.rewards, badValues, brokenRules,
        unreadable);
    const double rssGrowth = growthOf(&owl::RunMemory::rssPeak, "peak_rss");
    growthOf(&owl::RunMemory::rssAfter, "rss_after_run");
    const double heapGrowth = growthOf(&owl::RunMemory::heapPeak, "peak_heap");
    growthOf(&owl::RunMemory::heapAfter, "heap_after_run");
    growthOf(&owl::RunMemory::heapMapped, "heap_mapped");
    // The goal is the game's own memory: its heap's peak per run. Under a sanitizer the
    // resident set is mostly the checker's (shadow, a stored trace per allocation path, the
    // quarantine of freed chunks, size-class regions spread by that quarantine), and that part
    // keeps growing slowly while the heap stays flat; there the heap, counted per allocation,
    // is the measure. Without a sanitizer the resident set is mostly the game's, so both count.
    const bool flat = heapGrowth <= kAllowedGrowth &&
                      (owl::test::HeapGauge::exact() || rssGrowth <= kAllowedGrowth);
    std::printf("soak_memory_goal: %s within %.0f%%: %s\n",
                owl::test::HeapGauge::exact() ? "peak_heap" : "peak_heap and peak_rss",
                kAllowedGrowth * 100.0, flat ? "yes" : "no");
    return badValues == 0 && brokenRules == 0 && unreadable == 0 && flat ? 0 : 1;
}
