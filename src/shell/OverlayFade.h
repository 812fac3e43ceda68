#pragma once
// The black overlay's fade, awaited by the routines that cover or reveal the level
// (`co_await fadeOverlay(...)`).
#include "core/SceneObject.h"
#include "core/TimedRoutine.h"

namespace owl {

// One 0.05 s wait, then ten steps of `change` alpha 0.05 s apart on that clock (game or real
// seconds), with no wait after the last. `alpha` is the fade's running value: the caller reads
// it from the overlay where its routine means to, and it is left at the last step's value, so
// that fades in a row carry on from one another.
TimedRoutine fadeOverlay(SceneObject* overlay, float& alpha, float change, WaitKind clock);

}  // namespace owl
