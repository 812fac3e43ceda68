#pragma once
// The player's settings file, `settings.json` in $XDG_CONFIG_HOME/owlroute/ (else
// ~/.config/owlroute/): read leniently, written atomically. A file that cannot be read or is
// not a JSON object gives the shipped settings; an entry with a bad value gives that entry's
// shipped value and leaves the others as read. Entries the game does not know are kept and
// written back, so a newer game's settings survive a run of an older one.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/PlayerSettings.h"

namespace owl {

class SettingsFile {
  public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    struct Read {
        PlayerSettings settings;
        // Set when the file as a whole could not be used: why, in a few words.
        std::string damaged;
        // One per entry that fell back to its shipped value: "ENTRY: PROBLEM".
        std::vector<std::string> badEntries;
    };

    [[nodiscard]] static std::filesystem::path defaultPath();
    [[nodiscard]] static Read parse(std::string_view text);
    [[nodiscard]] static std::string serialize(const PlayerSettings& settings);
    // A missing file reads as the shipped settings with nothing to report.
    [[nodiscard]] static Read load(const std::filesystem::path& file);
    // Writes a temporary file beside it, syncs it and renames it over the old one, so a crash
    // leaves the old settings or the new ones, never half of either. False with `error`.
    static bool save(const std::filesystem::path& file, const PlayerSettings& settings,
                     std::string& error);
};

}  // namespace owl
