#include "app/MainLoop.h"

#include <utility>

#include "app/Platform.h"
#include "core/Engine.h"
#include "physics/PlayerActions.h"

namespace owl {

void MainLoop::stepFrame() {
    if (beforeFrame_) beforeFrame_();
    PlayerInput input = platform_.pollInput();
    input.pause = input.pause || scriptedKeys_.pause;
    input.respawn = input.respawn || scriptedKeys_.respawn;
    input.horn = input.horn || scriptedKeys_.horn;
    input.camera = input.camera || scriptedKeys_.camera;
    if (input.keyName.empty()) input.keyName = std::move(scriptedKeys_.keyName);
    scriptedKeys_.keyName.clear();
    scriptedKeys_.pause = scriptedKeys_.respawn = scriptedKeys_.camera = false;
    if (PlayerActions* actions = PlayerActions::of(engine_)) actions->deliver(input, engine_);
    if (const std::optional<double> seconds = platform_.frameSeconds())
        engine_.frame(*seconds);
    else
        engine_.frame();
    platform_.mixAudio();
    platform_.present();
}

}  // namespace owl
