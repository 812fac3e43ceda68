// One bus in a grid city of 600 static buildings and 200 obstacles: a single fixed step, and a
// minute of game time driving a loop with whole frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "physics/BoxCollider.h"
#include "physics/DrivingInput.h"
#include "physics/PhysicsWorld.h"
#include "physics/VehicleController.h"
#include "shell/GameServices.h"
#include "shell/GameTags.h"

namespace {

using namespace owl;

SceneObject* gBus = nullptr;

EngineConfig gridCity() {
    EngineConfig config;
    config.scenes.add(2, [](Engine& e) {
        auto box = [&e](const std::string& name, Vec3 at, Vec3 size) -> SceneObject& {
            SceneObject& o = e.createObject(name);
            o.setLocalPosition(at);
            o.addComponent<BoxCollider>(size);
            return o;
        };
        box("Ground", Vec3(0, -0.5f, 0), Vec3(2000, 1, 2000));
        // 25 x 24 blocks of 30 m with 20 m streets; the bus starts in the street at x = 0.
        for (int i = 0; i < 600; ++i) {
            const float x = -600.0f + 50.0f * static_cast<float>(i % 25) + 25.0f;
            const float z = -600.0f + 50.0f * static_cast<float>(i / 25) + 25.0f;
            box("building" + std::to_string(i), Vec3(x, 10, z), Vec3(30, 20, 30));
        }
        for (int i = 0; i < 200; ++i) {
            const float x = -600.0f + 50.0f * static_cast<float>(i % 25) + 7.0f;
            const float z = -600.0f + 50.0f * static_cast<float>(i / 25) * 3.0f + 3.0f;
            box("obstacle" + std::to_string(i), Vec3(x, 0.5f, z), Vec3(1, 1, 1)).setTag("Fail");
        }
        gBus = &e.createObject("Bus");
        VehicleController::assemble(*gBus, {}, tag::bus());
    });
    return config;
}

struct City {
    City() : engine(gridCity()) {
        registerGameServices(engine, {});
        PhysicsWorld::install(engine);
        engine.startScene(2);
        for (int i = 0; i < 60; ++i) engine.frame();
    }
    Engine engine;
};

void physics_step_us(benchmark::State& state) {
    City city;
    PhysicsWorld& world = *PhysicsWorld::of(city.engine);
    drivingInput(city.engine) = DrivingInput{0.6f, 0.0f, false};
    int n = 0;
    for (auto _ : state) {
        world.step();
        // Back to the start now and then so the bus stays among the buildings.
        if (++n % 600 == 0) {
            state.PauseTiming();
            gBus->getComponent<VehicleController>()->teleport(Vec3(0, 0, 0), Vec3(0, 0, 1), 5.0f);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(physics_step_us);

// A lap: full throttle, a steady turn, round and round a loop of the streets.
void drive_minute_ms(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto city = std::make_unique<City>();
        state.ResumeTiming();
        for (int frame = 0; frame < 3600; ++frame) {
            const int second = frame / 60;
            drivingInput(city->engine) =
                DrivingInput{second % 12 < 9 ? 0.7f : -0.3f, second % 12 < 6 ? 0.0f : 0.5f, false};
            city->engine.frame();
        }
        benchmark::DoNotOptimize(gBus->position());
        state.PauseTiming();
        city.reset();
        state.ResumeTiming();
    }
}
// Named so that `owl_bench physics` picks it up with the step benchmark.
BENCHMARK(drive_minute_ms)->Name("drive_minute_ms/physics")->Unit(benchmark::kMillisecond);

}  // namespace
