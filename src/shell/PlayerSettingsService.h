#pragma once
// The player's settings for this run, reached by the menu's settings page, the camera switch
// and the desktop: what the settings file holds, with the window options the command line gave
// laid over them for this run only. A change made in the game is written to the file at once
// (when the run has one) and outranks the command line from then on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/EngineService.h"
#include "shell/PlayerSettings.h"

namespace owl {

class Engine;

// What the command line asked of the window for this run.
struct WindowOverrides {
    std::optional<std::pair<int, int>> size;
    std::optional<bool> fullscreen;
    std::optional<bool> vsync;
};

class PlayerSettingsService : public EngineService {
  public:
    // Writes the settings; false with the reason when it could not.
    using Saver = std::function<bool(const PlayerSettings&, std::string& error)>;
    using Notice = std::function<void(const std::string&)>;

    // The settings the run starts from; `save` empty: the run keeps its changes in memory only.
    void start(PlayerSettings stored, WindowOverrides overrides, Saver save = {},
               Notice notice = {});

    // What the run uses: the stored settings with this run's command-line options over them.
    [[nodiscard]] PlayerSettings effective() const;
    // What the settings file holds (or will, once written).
    [[nodiscard]] const PlayerSettings& stored() const noexcept { return stored_; }
    // Changes the settings and writes them; a window option changed here drops the command
    // line's for the rest of the run.
    void change(const std::function<void(PlayerSettings&)>& edit);
    // Rises with every change, so the desktop applies the window options once per change.
    [[nodiscard]] std::uint64_t revision() const noexcept { return revision_; }

    // The run's settings; null where the game registered none (some unit tests).
    [[nodiscard]] static PlayerSettingsService* of(const Engine& engine) noexcept;

  private:
    PlayerSettings stored_;
    WindowOverrides overrides_;
    Saver save_;
    Notice notice_;
    std::uint64_t revision_ = 0;
};

}  // namespace owl
