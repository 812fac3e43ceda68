#include "driving/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace owl {

namespace {

int significantDigits(const char* begin, const char* end) {
    int digits = 0;
    bool leading = true;
    for (const char* c = begin; c != end && *c != 'e'; ++c) {
        if (*c < '0' || *c > '9') continue;
        if (leading && *c == '0') continue;
        leading = false;
        ++digits;
    }
    return digits;
}

}  // namespace

std::string plainNumber(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The shortest round trip of a float can need 9 digits; the HUD shows at most 7.
    if (significantDigits(buffer, result.ptr) > 7)
        result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

std::string patternZero(float value) {
    if (!std::isfinite(value)) return plainNumber(value);
    const float rounded = std::round(value);  // halves away from zero
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

}  // namespace owl
