#pragma once
// The two ways the HUD writes a number: the plain form (shortest, at most 7 significant digits)
// and the pattern "0" (nearest whole number, halves away from zero).
#include <string>

namespace owl {

// 100 -> "100", 87.5 -> "87.5", 200.0f / 3 -> "66.66667".
std::string plainNumber(float value);
// 87.5 -> "88", 66.66667 -> "67", 0.4 -> "0".
std::string patternZero(float value);

}  // namespace owl
