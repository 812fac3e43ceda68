// The game's content: loading the driving scene with the whole night city and its fifteen
// levels, the autopilot playing all fifteen levels headless, in game time over wall time, and
// how much longer that play takes in a city four times the size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "physics/PhysicsWorld.h"
#include "scenes/AdsConfig.h"
#include "scenes/CityPlan.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/GameServices.h"

namespace {

using namespace owl;

void levelLoad(benchmark::State& state) {
    static const auto levels = std::make_shared<const LevelCatalog>(
        LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath()).catalog);
    EngineConfig config;
    config.scenes = gameScenes(AdsConfig{}, UiLayoutFile{}, levels);
    Engine engine(std::move(config));
    registerGameServices(engine, {});
    PhysicsWorld::install(engine);
    engine.startScene(2);
    engine.frame();
    for (auto _ : state) {
        engine.loadScene(2);
        engine.frame();  // the load at the end of this frame, then the set-up in the next
        engine.frame();
    }
}

struct AutopilotPlay {
    double gameSeconds = 0, wallSeconds = 0;
    std::string failure;  // empty when every level was finished
};

// The whole game played by the autopilot headless, from a fresh profile; `city` replaces the
// shipped city when given.
AutopilotPlay playWholeGame(const std::string& city = {}) {
    const auto profile = std::filesystem::temp_directory_path() / "owl-bench-autopilot";
    std::filesystem::remove_all(profile);
    const std::string dir = profile.string();
    std::vector<const char*> argv = {"owlroute", "--headless", "--autopilot", "--profile",
                                     dir.c_str()};
    if (!city.empty()) argv.insert(argv.end(), {"--city-config", city.c_str()});
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    const int code = runOwlroute(static_cast<int>(argv.size()), argv.data(), out, err, {});
    AutopilotPlay play;
    play.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(profile);
    std::smatch game;
    const std::string text = out.str();
    if (code != 0 || !std::regex_search(text, game, std::regex("game time ([0-9.]+) s")))
        play.failure = "the autopilot did not finish: " + text + err.str();
    else
        play.gameSeconds = std::stod(game[1]);
    return play;
}

void autopilotSpeedup(benchmark::State& state) {
    for (auto _ : state) {
        const AutopilotPlay play = playWholeGame();
        if (!play.failure.empty()) {
            state.SkipWithError(play.failure.c_str());
            break;
        }
        state.counters["value"] = play.gameSeconds / play.wallSeconds;
    }
}

// The same play in a city of four times the buildings, cars and people (the content tool's
// --grow-city), in wall time over the shipped city's: 1 when the cost is set by what is near.
// Each city is played twice, the two alternated, and each counts its quicker play: a shared
// machine slows a whole play now and then by more than the figure's margin.
void cityScaleRatio(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "owl-bench-city4x";
    const std::string grow = "cd '" OWL_SOURCE_DIR
                             "' && python3 tools/make_content.py "
                             "--grow-city '" +
                             folder.string() + "' >/dev/null";
    if (std::system(grow.c_str()) != 0) {
        state.SkipWithError("tools/make_content.py --grow-city failed");
        return;
    }
    const std::string city = (folder / "city.json").string();
    for (auto _ : state) {
        double shippedSeconds = 0, grownSeconds = 0;
        std::string failure;
        for (int round = 0; round < 2 && failure.empty(); ++round) {
            const AutopilotPlay shipped = playWholeGame();
            const AutopilotPlay grown = playWholeGame(city);
            failure = shipped.failure + grown.failure;
            shippedSeconds =
                round == 0 ? shipped.wallSeconds : std::min(shippedSeconds, shipped.wallSeconds);
            grownSeconds =
                round == 0 ? grown.wallSeconds : std::min(grownSeconds, grown.wallSeconds);
        }
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.counters["value"] = grownSeconds / shippedSeconds;
    }
    std::filesystem::remove_all(folder);
}

// Named for the figure each prints; "/content" lets `./owl bench content` pick them out.
const auto* kLoad = benchmark::RegisterBenchmark("level_load_ms/content", levelLoad)
                        -> Unit(benchmark::kMillisecond);
// One whole play-through takes about a minute: once is enough.
const auto* kSpeedup = benchmark::RegisterBenchmark("autopilot_speedup_x/content", autopilotSpeedup)
                           -> Iterations(1) -> Repetitions(1) -> Unit(benchmark::kSecond);
// Four play-throughs, the shipped city's and the grown one's twice each.
const auto* kCityScale = benchmark::RegisterBenchmark("city_scale_4x_ratio/content", cityScaleRatio)
                             -> Iterations(1) -> Repetitions(1) -> Unit(benchmark::kSecond);

}  // namespace
