#pragma once
// The replay file: a compact binary record (varints, the driving input only where it changed)
// ending in a checksum of every byte before it, so a damaged or cut file is refused whole.
// Written atomically: a temporary file beside it, synced, then renamed over it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Replay.h"

namespace owl {

class ReplayFile {
  public:
    // Larger files are refused unread (an hour of driving takes well under a megabyte).
    static constexpr std::size_t kLargestFile = 16u << 20;
    // The version the game writes into its replays and the only one it plays.
    static constexpr std::string_view kGameVersion = "Owl Route 1.7, replay format 3";

    [[nodiscard]] static std::string encode(const Replay& replay);
    // The checksum that ends a file, of every byte before it.
    [[nodiscard]] static std::uint64_t checksum(std::string_view bytes);
    struct Decoded {
        Replay replay;
        std::string error;  // why it was refused; empty when it was read whole
    };
    // Reads a replay of this game version; anything else (another version, a cut or damaged
    // file, values out of range) is refused with the reason.
    [[nodiscard]] static Decoded decode(std::string_view bytes);
    // A best run's checkpoint times and path, as a ghost event carries them.
    [[nodiscard]] static std::string encodeGhost(const LevelRunSummary& run);
    // False when the bytes are not a ghost.
    [[nodiscard]] static bool decodeGhost(std::string_view bytes, LevelRunSummary& run);

    struct Loaded {
        Replay replay;
        std::string error;  // "FILE: WHY", one line
    };
    [[nodiscard]] static Loaded load(const std::filesystem::path& file);
    // Writes the replay whole or not at all; false with `error` when the disk refused it.
    static bool save(const Replay& replay, const std::filesystem::path& file, std::string& error);
};

}  // namespace owl
