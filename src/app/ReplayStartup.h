#pragma once
// How a replay's run starts: what the recording keeps of the command line and the store, and
// how a playback puts it back.
#include <cstdint>
#include <map>
#include <string>

#include "app/Replay.h"
#include "app/RunOptions.h"

namespace owl {

// A digest of the game's data files the run reads (levels, city, buses, ads, UI): a replay
// plays back only on the data it was recorded on.
[[nodiscard]] std::uint64_t gameDataDigest(const RunOptions& options);

[[nodiscard]] ReplayStart replayStartOf(const RunOptions& options,
                                        std::map<std::string, PrefValue> storedPrefs);

// The recorded run's start in place of the command line's own.
void useReplayStart(const ReplayStart& start, RunOptions& options);

}  // namespace owl
