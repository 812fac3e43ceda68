/*
 * Formats a float through `%g`, which drops trailing zeros and turns to exponent form for large
 * values: 12345678 gives "1.234568e+07".
 */
#include "shell/NumberText.h"

#include <cstdio>

namespace owl {

std::string plainNumberText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

}  // namespace owl
