/*
 * Follows one level run at a time in `live_`, comparing the engine's scene load count after each
 * frame to see where a run starts and stops. begin opens a summary, watch fills it from the
 * gameplay manager, the HUD and the bus, and end moves it out to the caller. afterFrame belongs
 * after each frame, since the begun flag and the digest describe the latest frame it saw.
 */
#include "app/LevelRunWatch.h"

#include <bit>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/DrivingHud.h"
#include "driving/GameplayManager.h"
#include "physics/PhysicsBody.h"
#include "physics/VehicleController.h"
#include "scenes/DrivingScene.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

namespace {

// FNV-1a over the eight bytes, lowest first, so the result does not depend on the machine's byte
// order.
std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xff;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Compares exact bits rather than values: even 0.0 and -0.0 give different digests.
std::uint64_t bitsOf(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

const DrivingHud* hudOf(const Engine& engine) {
    const DrivingHud* hud = nullptr;
    engine.forEach<DrivingHud>([&](const DrivingHud& h) {
        if (!hud) hud = &h;
    });
    return hud;
}

// A checkpoint counts as passed once its own active flag is off; without a level or a checkpoints
// object the count is 0.
int passedCheckpoints(const GameplayManager& manager) {
    const SceneObject* level = manager.currentLevelObject();
    const SceneObject* checkpoints = level ? level->childNamed("checkpoints") : nullptr;
    int passed = 0;
    if (checkpoints)
        for (const auto& checkpoint : checkpoints->children())
            if (!checkpoint->activeSelf()) ++passed;
    return passed;
}

}  // namespace

// A driving scene already loaded shows no change in the load count later, so its run begins here
// at frame 0.
LevelRunWatch::LevelRunWatch(Engine& engine) : engine_(engine), sceneLoads_(engine.sceneLoads()) {
    if (engine.activeScene() == kDrivingSceneIndex) begin(0);
}

void LevelRunWatch::begin(std::uint32_t framesRun) {
    live_.emplace();
    begunNow_ = true;
    live_->startFrame = framesRun;
    const PreferenceStore& store = PreferenceStore::of(engine_);
    live_->level = readIntPref(store, keys::SelectedLevel);
    live_->bus = readIntPref(store, keys::SelectedBus);
    tuningRead_ = false;
    passed_ = 0;
}

std::optional<LevelRunSummary> LevelRunWatch::afterFrame(std::uint32_t framesRun) {
    std::optional<LevelRunSummary> ended;
    // Cleared before begin can set it again, so the flag lasts for one frame.
    begunNow_ = false;
    // The count, not the scene index, is compared, so reloading the driving scene ends one run and
    // begins another in the same frame.
    if (engine_.sceneLoads() != sceneLoads_) {
        sceneLoads_ = engine_.sceneLoads();
        if (live_) ended = end(framesRun);
        if (engine_.activeScene() == kDrivingSceneIndex) begin(framesRun);
        return ended;
    }
    if (live_) watch(framesRun);
    return ended;
}

std::optional<LevelRunSummary> LevelRunWatch::end(std::uint32_t framesRun) {
    if (!live_) return std::nullopt;
    LevelRunSummary summary = std::move(*live_);
    // A moved-from optional still holds a value, so without the reset inLevel would stay true.
    live_.reset();
    summary.endFrame = framesRun;
    return summary;
}

void LevelRunWatch::watch(std::uint32_t framesRun) {
    GameplayManager* manager = GameplayManager::instance;
    if (!manager) return;
    LevelRunSummary& run = *live_;
    SceneObject* bus = manager->spawnedBus.get();
    // The bus may appear some frames into the run; its tuning is read once, on the first frame
    // that has one.
    if (bus && !tuningRead_) {
        tuningRead_ = true;
        if (const auto* vehicle = bus->getComponent<VehicleController>())
            run.engineTorque = vehicle->engineTorque;
        if (const auto* body = bus->getComponent<PhysicsBody>())
            run.angularDrag = body->angularDrag;
    }
    const DrivingHud* hud = hudOf(engine_);
    const float driven = hud ? hud->drivenSeconds() : 0.0f;
    // Once the run is won or lost, its time, checkpoints and path stay frozen; the deciding frame
    // itself is still recorded below.
    if (run.outcome == LevelOutcome::Left) {
        const bool won = manager->winMenu && manager->winMenu->activeInHierarchy();
        const bool lost = manager->failMenu && manager->failMenu->activeInHierarchy();
        if (won || lost) {
            run.outcome = won ? LevelOutcome::Finished : LevelOutcome::Failed;
            run.drivenSeconds = driven;
        }
        // Catches up one by one: if the count goes from 1 to 3 in a frame, two entries get the
        // same time.
        for (const int passed = passedCheckpoints(*manager); passed_ < passed; ++passed_)
            run.checkpointTimes.push_back(driven);
        if (bus) {
            // One pose for each tenth of a second driven, so a ghost keeps the run's own pace.
            while (static_cast<float>(run.path.size()) <=
                   driven * static_cast<float>(LevelRunSummary::kPosesPerSecond)) {
                // A long frame repeats the current pose: at 0.25 s driven an empty path gets
                // three, for 0, 0.1 and 0.2 s.
                const Vec3 p = bus->position();
                const Vec3 f = bus->forward();
                run.path.push_back({p.x, p.y, p.z, std::atan2(f.x, f.z)});
            }
        }
    }
    // Started afresh on each watched frame, so the summary ends with the state of the last one
    // before the scene was left.
    std::uint64_t digest = mix(14695981039346656037ull, framesRun);
    digest = mix(digest, std::bit_cast<std::uint64_t>(engine_.time().gameTime()));
    digest = mix(digest, bitsOf(manager->remainingHits));
    if (bus) {
        const Vec3 p = bus->position();
        const Quat q = bus->rotation();
        for (const float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) digest = mix(digest, bitsOf(v));
    }
    run.endDigest = digest;
}

}  // namespace owl
