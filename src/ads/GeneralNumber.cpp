#include "ads/GeneralNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace owl {

std::string generalNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // The shortest round trip in scientific form gives the digits and the exponent.
    const auto scientific =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string text(buffer, scientific);
    const auto e = text.find('e');
    const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    if (value == 0.0 || (exponent > -5 && exponent < 15)) {
        const auto fixed =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
        return std::string(buffer, fixed);
    }
    // Beyond that range: the digits, "E", the sign and at least two exponent digits.
    const int magnitude = std::abs(exponent);
    return text.substr(0, e) + (exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") +
           std::to_string(magnitude);
}

}  // namespace owl
