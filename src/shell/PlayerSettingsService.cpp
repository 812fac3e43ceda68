/*
 * Keeps the stored settings and the command line's window options apart and merges them only on
 * reading. An edit works on the merged view and is then split again, so an override the player did
 * not touch is not saved as their choice. The new settings and revision are in place before the
 * saver runs.
 */
#include "shell/PlayerSettingsService.h"

#include <tuple>
#include <utility>

#include "core/Engine.h"

namespace owl {

void PlayerSettingsService::start(PlayerSettings stored, WindowOverrides overrides, Saver save,
                                  Notice notice) {
    stored_ = std::move(stored);
    overrides_ = std::move(overrides);
    save_ = std::move(save);
    notice_ = std::move(notice);
    // Starting counts as a change, so a reader that remembers revision 0 sees the first settings.
    ++revision_;
}

PlayerSettings PlayerSettingsService::effective() const {
    PlayerSettings s = stored_;
    if (overrides_.size) std::tie(s.windowWidth, s.windowHeight) = *overrides_.size;
    if (overrides_.fullscreen) s.fullscreen = *overrides_.fullscreen;
    if (overrides_.vsync) s.vsync = *overrides_.vsync;
    return s;
}

void PlayerSettingsService::change(const std::function<void(PlayerSettings&)>& edit) {
    const PlayerSettings before = effective();
    PlayerSettings wanted = before;
    edit(wanted);
    // An edit that leaves every field equal writes nothing and does not raise the revision.
    if (wanted == before) return;
    // What the player set in the game is what they want now, whatever the command line said.
    if (wanted.windowWidth != before.windowWidth || wanted.windowHeight != before.windowHeight)
        overrides_.size.reset();
    if (wanted.fullscreen != before.fullscreen) overrides_.fullscreen.reset();
    if (wanted.vsync != before.vsync) overrides_.vsync.reset();
    // The options the command line still sets keep the file's own values.
    if (overrides_.size) {
        // `wanted` began as the merged view: with 1280 in the file and 1920 from the command line,
        // switching only vsync would otherwise save 1920.
        wanted.windowWidth = stored_.windowWidth;
        wanted.windowHeight = stored_.windowHeight;
    }
    if (overrides_.fullscreen) wanted.fullscreen = stored_.fullscreen;
    if (overrides_.vsync) wanted.vsync = stored_.vsync;
    stored_ = std::move(wanted);
    ++revision_;
    std::string error;
    // A failed save does not roll back: the run keeps the new settings, and the notice gets the
    // reason if one is set.
    if (save_ && !save_(stored_, error) && notice_) notice_(error);
}

PlayerSettingsService* PlayerSettingsService::of(const Engine& engine) noexcept {
    return engine.findService<PlayerSettingsService>();
}

}  // namespace owl
