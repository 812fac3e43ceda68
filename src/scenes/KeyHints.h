#pragma once
// The line drawn in the wheel's and pedals' place while the keys or a pad drive: the keys the
// player has bound, so a rebound throttle shows its own key and not the shipped one.
#include <string>

#include "physics/KeyBindings.h"

namespace owl {

// "W / S  GAS, BRAKE     A / D  STEER ..." with the shipped keys.
[[nodiscard]] std::string keyHintsText(const KeyBindings& bindings);

}  // namespace owl
