/*
 * Runs a frame in a fixed order: input is polled, merged with scripted keys and delivered, the
 * engine advances, then sound and picture follow. An optional tap sees the input and the duration
 * before the engine uses them.
 */
#include "app/MainLoop.h"

#include <utility>

#include "app/Platform.h"
#include "core/Engine.h"
#include "core/InputJournal.h"
#include "physics/PlayerActions.h"

namespace owl {

// Reads the frame time only to drop it, so the idle time is not charged to the next stepped frame.
PlayerInput MainLoop::idleFrame() {
    PlayerInput input = platform_.pollInput();
    (void)platform_.frameSeconds();
    platform_.present();
    return input;
}

void MainLoop::stepFrame(bool show) {
    if (beforeFrame_) beforeFrame_();
    PlayerInput input = platform_.pollInput();
    input.pause = input.pause || scriptedKeys_.pause;
    input.respawn = input.respawn || scriptedKeys_.respawn;
    input.horn = input.horn || scriptedKeys_.horn;
    input.camera = input.camera || scriptedKeys_.camera;
    // A key the player pressed wins; the scripted name is dropped either way.
    if (input.keyName.empty()) input.keyName = std::move(scriptedKeys_.keyName);
    scriptedKeys_.keyName.clear();
    // The horn is left out on purpose of this reset: it stays held across frames.
    scriptedKeys_.pause = scriptedKeys_.respawn = scriptedKeys_.camera = false;
    if (tap_) tap_->beforeInput(input);
    {
        // What the game does with the input is its own work, not more of the player's input.
        const InputJournal::GameAtWork atWork(engine_);
        if (PlayerActions* actions = PlayerActions::of(engine_)) actions->deliver(input, engine_);
    }
    std::optional<double> seconds = platform_.frameSeconds();
    if (tap_) tap_->beforeFrame(seconds);
    {
        const InputJournal::GameAtWork atWork(engine_);
        // Without a measured time the engine takes its own step.
        if (seconds)
            engine_.frame(*seconds);
        else
            engine_.frame();
    }
    if (tap_) tap_->afterFrame();
    platform_.mixAudio();
    if (show) platform_.present();
}

}  // namespace owl
