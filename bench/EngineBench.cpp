// Frame loop, timed routines and the preference store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/RoutineScheduler.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "store/PreferenceStore.h"
#include "store/SqlitePrefBackend.h"

namespace {

using namespace owl;

// A component whose frame call does next to nothing; DoNotOptimize gives the body an effect the
// compiler has to keep.
class Idle : public ComponentOf<Idle> {
  public:
    void onFrame() override { benchmark::DoNotOptimize(this); }
};

// The count is captured by value because the scene's builder is stored in the config and runs
// after this function has returned.
EngineConfig sceneOf(int objects) {
    EngineConfig config;
    config.scenes.add(0, [objects](Engine& e) {
        for (int i = 0; i < objects; ++i)
            e.createObject("object" + std::to_string(i)).addComponent<Idle>();
    });
    return config;
}

void frame_empty_us(benchmark::State& state) {
    Engine engine(sceneOf(1000));
    engine.startScene(0);
    // One frame runs untimed, so first-frame work for the 1000 new objects stays out of the
    // figure.
    engine.frame();
    for (auto _ : state) engine.frame();
}
BENCHMARK(frame_empty_us);

// Never finishes, so the same routines are there to resume on each pass and none has to be started
// again inside the loop.
TimedRoutine waitEveryFrame() {
    for (;;) co_await nextFrame();
}

// Time per resumed routine: a frame's resume pass over 1000 routines, divided by 1000.
void routine_resume_ns(benchmark::State& state) {
    constexpr int kRoutines = 1000;
    Time time;
    RoutineScheduler scheduler;
    for (int i = 0; i < kRoutines; ++i) scheduler.start(nullptr, waitEveryFrame(), time);
    double seconds = 0;
    for (auto _ : state) {
        // Moving the clock on stays outside the measured span, which covers resumeDue alone. The
        // library's own time would include this call and the clock reads, hence the separate sum.
        time.beginFrame(1.0 / 60);
        const auto begin = std::chrono::steady_clock::now();
        scheduler.resumeDue(time);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    // The reporter prints this counter in place of the library's time. For example, 0.02 s summed
    // over 1000 iterations is 0.02 * 1e9 / (1000 * 1000) = 20 ns per routine.
    state.counters["value"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * kRoutines);
}
BENCHMARK(routine_resume_ns);

// The process id keeps two runs at once out of each other's folder. Leftovers are removed and the
// folder is not created here, so the store starts from nothing.
std::filesystem::path scratchProfile() {
    auto dir = std::filesystem::temp_directory_path() / ("owl-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

void pref_write_us(benchmark::State& state) {
    const auto dir = scratchProfile();
    auto opened = SqlitePrefBackend::open(dir);
    int value = 0;
    // The value goes up each time, so no write repeats what is already stored.
    for (auto _ : state) opened.backend->write("UnlockFullGameAdCounter", ++value);
    // The backend is destroyed before its folder is deleted, so it no longer has files open there.
    opened.backend.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(pref_write_us);

// The same write as the game makes it, through the store that keeps unsaved writes for a retry.
void pref_store_write_us(benchmark::State& state) {
    const auto dir = scratchProfile();
    Trace trace;
    {
        // The inner block ends the store's life before the folder is removed; the trace is
        // declared outside it and outlives the store that was given it.
        PreferenceStore store(SqlitePrefBackend::open(dir).backend, trace);
        int value = 0;
        for (auto _ : state) store.setInt("UnlockFullGameAdCounter", ++value);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(pref_store_write_us);

// The store's own part of a write, without the disk's sync.
void pref_store_memory_write_us(benchmark::State& state) {
    Trace trace;
    PreferenceStore store(std::make_unique<MemoryPrefBackend>(), trace);
    int value = 0;
    for (auto _ : state) store.setInt("UnlockFullGameAdCounter", ++value);
}
BENCHMARK(pref_store_memory_write_us);

void pref_read_us(benchmark::State& state) {
    const auto dir = scratchProfile();
    auto opened = SqlitePrefBackend::open(dir);
    // Stored first, so that the timed reads look up a key that exists.
    opened.backend->write("UnlockLevel", 7);
    for (auto _ : state) benchmark::DoNotOptimize(opened.backend->read("UnlockLevel"));
    opened.backend.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(pref_read_us);

}  // namespace
