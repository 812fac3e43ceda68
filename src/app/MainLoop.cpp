#include "app/MainLoop.h"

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
    scriptedKeys_.pause = scriptedKeys_.respawn = false;
    if (PlayerActions* actions = PlayerActions::of(engine_)) actions->deliver(input, engine_);
    if (const std::optional<double> seconds = platform_.frameSeconds())
        engine_.frame(*seconds);
    else
        engine_.frame();
    platform_.mixAudio();
    platform_.present();
}

}  // namespace owl
