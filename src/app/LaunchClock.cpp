/*
 * Measures from a steady clock reading taken during static initialisation, so changes to the
 * system time do not skew it.
 */
#include "app/LaunchClock.h"

#include <chrono>

namespace owl {

namespace {

const std::chrono::steady_clock::time_point kLaunched = std::chrono::steady_clock::now();

}  // namespace

double millisecondsSinceLaunch() noexcept {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLaunched)
        .count();
}

}  // namespace owl
