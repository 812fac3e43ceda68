#pragma once
// Plays a replay the player asked for from the game's menus (the win menu's WATCH AGAIN, a level
// card's best run) between two frames of their game: on an engine of its own, over an in-memory
// copy of the store the run started with, in the same window, and back to the game where the
// player left it. The player's store, profile, replays folder and settings file are never
// touched by it. A run that cannot be played is refused with a line the menu shows.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/Replay.h"
#include "app/RunOptions.h"
#include "scenes/AdsConfig.h"
#include "scenes/UiLayoutFile.h"

namespace owl {

class Engine;
class Platform;
class ReplayRecorder;
struct LevelCatalog;

class ReplayViewer {
  public:
    struct GameData {
        AdsConfig ads;
        UiLayoutFile ui;
        std::shared_ptr<const LevelCatalog> levels;
        std::uint64_t dataDigest = 0;  // of the files the game runs on
    };

    // Offers the game's menus the replays in `replaysFolder`; `recorder` records the game (none:
    // nothing to watch again).
    ReplayViewer(Engine& game, GameData data, std::filesystem::path replaysFolder,
                 ReplayRecorder* recorder, bool windowed, std::ostream& err);
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;
    // The menus' buttons find no best runs once the viewer is gone.
    ~ReplayViewer();

    // Between two frames of the game: plays the run asked for since the last call, if any.
    void playAsked(Platform& platform);
    // Plays `replay` on `platform` and shows the game again; false with `error` when it cannot
    // be played.
    bool play(const Replay& replay, Platform& platform, std::string& error);

  private:
    [[nodiscard]] std::optional<Replay> load(const std::filesystem::path& file,
                                             std::string& error) const;

    Engine& game_;
    GameData data_;
    std::filesystem::path folder_;
    ReplayRecorder* recorder_;
    bool windowed_;
    std::ostream& err_;
};

}  // namespace owl
