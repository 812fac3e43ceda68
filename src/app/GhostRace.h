#pragma once
// Races a level run against the ghost of the level's best run, kept in the profile's replays
// folder, unless the player switched the ghost off ("GhostBus" 0). What the ghost is made of
// travels in the replay as an input, so a playback races the same ghost.
#include <filesystem>
#include <optional>
#include <string>

namespace owl {

class Engine;

class GhostRace {
  public:
    // The ghost for a run of `level` begun now, as a replay's ghost event carries it; none
    // when the level has no finished best run or the ghost is off.
    [[nodiscard]] static std::optional<std::string> bestRunOf(const Engine& engine,
                                                              const std::filesystem::path& folder,
                                                              int level);
    // Puts that ghost into the driving scene; false when the bytes are not a ghost.
    static bool start(Engine& engine, const std::string& ghost);
};

}  // namespace owl
