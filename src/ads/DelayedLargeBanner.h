#pragma once
// The large banner a menu shows once it has had 0.7 s of game time to slide in; started with
// `startRoutine(showLargeBannerSoon())` by whatever opens the menu. A menu left within those
// 0.7 s hides the large banner on its way out, and then the banner stays hidden.
#include "core/TimedRoutine.h"

namespace owl {

TimedRoutine showLargeBannerSoon();

}  // namespace owl
