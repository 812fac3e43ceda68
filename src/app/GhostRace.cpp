/*
 * Carries a best run from its replay file to the driving scene in two steps: bestRunOf encodes it
 * as ghost bytes, and start decodes such bytes and spawns the bus. The bytes between them are all
 * that start needs.
 */
#include "app/GhostRace.h"

#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "scenes/GhostBusSpawn.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

std::optional<std::string> GhostRace::bestRunOf(const Engine& engine,
                                                const std::filesystem::path& folder, int level) {
    if (readIntPref(PreferenceStore::of(engine), keys::GhostBus) == 0) return std::nullopt;
    // With an error code the check does not throw, and a failed lookup counts as no best run.
    std::error_code ec;
    const std::filesystem::path file = ReplayRecorder::bestFile(folder, level);
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const ReplayFile::Loaded best = ReplayFile::load(file);
    // The level stored inside must match too, not just the file's place in the folder.
    if (!best.error.empty() || best.replay.level.level != level ||
        best.replay.level.outcome != LevelOutcome::Finished || best.replay.level.path.empty())
        return std::nullopt;
    return ReplayFile::encodeGhost(best.replay.level);
}

bool GhostRace::start(Engine& engine, const std::string& ghost) {
    LevelRunSummary run;
    // Decoding comes first, so bad bytes leave the scene untouched.
    if (!ReplayFile::decodeGhost(ghost, run)) return false;
    GhostPath path;
    path.perSecond = LevelRunSummary::kPosesPerSecond;
    path.checkpointTimes = run.checkpointTimes;
    for (const GhostPose& p : run.path) path.poses.push_back({p.x, p.y, p.z, p.yaw});
    spawnGhostBus(engine, std::move(path));
    return true;
}

}  // namespace owl
