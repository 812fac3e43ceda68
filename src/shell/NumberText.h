#pragma once
// Number texts as the game shows them.
#include <string>

namespace owl {

// The plain number format: shortest form, up to 7 significant digits (56.25, 59.88024, 60).
[[nodiscard]] std::string plainNumberText(float value);

}  // namespace owl
