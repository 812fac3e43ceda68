// A level run: one whole frame while driving (logic and physics, headless).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "physics/DrivingInput.h"
#include "physics/PhysicsWorld.h"
#include "scenes/AdsConfig.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/GameServices.h"

namespace {

using namespace owl;

// The catalog is static, so the level and city files are read once although the library may call a
// benchmark several times to settle its iteration count. Each call still gets a new engine, with
// services and physics in place before a scene starts.
std::unique_ptr<Engine> drivingEngine() {
    static const auto levels = std::make_shared<const LevelCatalog>(
        LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath()).catalog);
    EngineConfig config;
    config.scenes = gameScenes(AdsConfig{}, UiLayoutFile{}, levels);
    auto engine = std::make_unique<Engine>(std::move(config));
    registerGameServices(*engine, {});
    PhysicsWorld::install(*engine);
    return engine;
}

void level_frame_us(benchmark::State& state) {
    auto engine = drivingEngine();
    engine->startScene(2);
    // Past the story lines, driving on.
    for (int i = 0; i < 700; ++i) engine->frame();
    // The throttle goes on only now, and 60 more frames pass untimed, so the timed frames don't
    // include the first response to it.
    drivingInput(*engine).throttle = 0.6f;
    for (int i = 0; i < 60; ++i) engine->frame();
    for (auto _ : state) engine->frame();
}
BENCHMARK(level_frame_us);

}  // namespace
