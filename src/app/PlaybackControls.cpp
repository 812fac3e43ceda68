/*
 * Steps a replay through the main loop while obeying the watcher's keys. Frames before shownFrom
 * run first, with their keys ignored. After that each pass runs a batch of frames, or an idle one
 * while paused, then acts once on the keys gathered. It ends when the player is done, the runner
 * is finished or Escape is seen.
 */
#include "app/PlaybackControls.h"

#include <string>

#include "app/MainLoop.h"
#include "app/ReplayPlayer.h"
#include "app/ScenarioRunner.h"
#include "physics/PlayerInput.h"
#include "ui/Text.h"

namespace owl {

namespace {

void showKeys(Text* keyLine, bool paused, int speed) {
    if (!keyLine) return;
    std::string line = paused ? "REPLAY PAUSED" : "REPLAY " + std::to_string(speed) + "x";
    line += "     P: PAUSE     R: SPEED     ESC: LEAVE";
    if (keyLine->text() != line) keyLine->setText(std::move(line));
}

// At 2x and 4x several frames run between two looks at the keys: a press in any of them counts.
void gather(PlayerInput& keys, const PlayerInput& frame) {
    keys.pause = keys.pause || frame.pause;
    keys.respawn = keys.respawn || frame.respawn;
    keys.focusLost = keys.focusLost || frame.focusLost;
    if (frame.keyName == "Escape") keys.keyName = frame.keyName;
}

}  // namespace

PlaybackControls::Ended PlaybackControls::play(MainLoop& loop, ReplayPlayer& player,
                                               ScenarioRunner& runner, Text* keyLine,
                                               std::uint32_t shownFrom) {
    bool paused = false;
    int speed = 1;
    while (!player.done() && !runner.finished() && player.framesPlayed() < shownFrom)
        loop.stepFrame(false);
    showKeys(keyLine, paused, speed);
    while (!player.done() && !runner.finished()) {
        PlayerInput keys;
        if (paused) {
            keys = loop.idleFrame();
        } else {
            for (int i = 0; i < speed && !player.done() && !runner.finished(); ++i) {
                // Only the last frame of a batch is drawn: at 4x, i = 3.
                loop.stepFrame(i + 1 == speed);
                gather(keys, player.deviceInput());
            }
        }
        // Escape is also a pause key of the game's: here it only leaves.
        if (keys.keyName == "Escape") return Ended::Left;
        // P toggles, but a lost focus forces the pause even if already paused or P came with it.
        if (keys.pause || keys.focusLost) paused = !paused || keys.focusLost;
        // Also works while paused; the new speed applies on resuming.
        if (keys.respawn) speed = speed == 4 ? 1 : speed * 2;
        showKeys(keyLine, paused, speed);
    }
    return Ended::Played;
}

}  // namespace owl
