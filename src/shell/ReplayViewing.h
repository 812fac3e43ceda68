#pragma once
// The way from the game's menus to a replay: the win menu's WATCH AGAIN asks for the run just
// played, a level card's best-run button for that level's best run. The program plays the run
// between two frames of the game, on an engine of its own, and comes back to the game where the
// player left it; what it cannot play it hands back as a line for the player to read.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/EngineService.h"

namespace owl {

class Engine;

class ReplayViewing : public EngineService {
  public:
    enum class Run { JustPlayed, LevelBest };
    // Shows the player why a run cannot be played (the menu stays as it was).
    using Refusal = std::function<void(const std::string& message)>;
    struct Request {
        Run run = Run::JustPlayed;
        int level = -1;  // for a level's best run, 0-14
        Refusal refused;
    };

    // What the program finds in the player's replays folder.
    void setBestRunFinder(std::function<bool(int level)> finder) {
        bestRunFinder_ = std::move(finder);
    }
    [[nodiscard]] bool hasBestRun(int level) const {
        return bestRunFinder_ && bestRunFinder_(level);
    }

    void ask(Request request) { asked_ = std::move(request); }
    // The request made since the last call, if any.
    [[nodiscard]] std::optional<Request> take() { return std::exchange(asked_, std::nullopt); }

    // The engine's viewing, or null where none is offered (a playback, a test's engine).
    [[nodiscard]] static ReplayViewing* of(const Engine& engine) noexcept;

  private:
    std::function<bool(int)> bestRunFinder_;
    std::optional<Request> asked_;
};

}  // namespace owl
