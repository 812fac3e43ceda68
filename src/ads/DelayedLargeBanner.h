#pragma once
// The large banner a menu shows once it has had 0.7 s of game time to slide in; started with
// `startRoutine(showLargeBannerSoon())` by whatever opens the menu.
#include "core/TimedRoutine.h"

namespace owl {

TimedRoutine showLargeBannerSoon();

}  // namespace owl
