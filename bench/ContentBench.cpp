// The game's content: loading the driving scene with the whole night city and its fifteen
// levels, and the autopilot playing all fifteen levels headless, in game time over wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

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

void autopilotSpeedup(benchmark::State& state) {
    const auto profile = std::filesystem::temp_directory_path() / "owl-bench-autopilot";
    for (auto _ : state) {
        std::filesystem::remove_all(profile);
        const std::string dir = profile.string();
        const char* argv[] = {"owlroute", "--headless", "--autopilot", "--profile", dir.c_str()};
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        const int code = runOwlroute(5, argv, out, err, {});
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::smatch game;
        const std::string text = out.str();
        if (code != 0 || !std::regex_search(text, game, std::regex("game time ([0-9.]+) s"))) {
            state.SkipWithError(("the autopilot did not finish: " + text + err.str()).c_str());
            break;
        }
        state.counters["value"] = std::stod(game[1]) / wall;
    }
    std::filesystem::remove_all(profile);
}

// Named for the figure each prints; "/content" lets `./owl bench content` pick them out.
const auto* kLoad = benchmark::RegisterBenchmark("level_load_ms/content", levelLoad)
                        -> Unit(benchmark::kMillisecond);
// One whole play-through takes about a minute: once is enough.
const auto* kSpeedup = benchmark::RegisterBenchmark("autopilot_speedup_x/content", autopilotSpeedup)
                           -> Iterations(1) -> Repetitions(1) -> Unit(benchmark::kSecond);

}  // namespace
