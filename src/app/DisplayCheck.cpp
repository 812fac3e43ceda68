/*
 * Decides from three environment variables whether a window can be tried, through a lookup that
 * callers may replace.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>

namespace owl {

std::string missingDisplay(
    const std::function<std::optional<std::string>(const std::string& name)>& lookup) {
    // One non-empty value is enough; a variable set to an empty string counts as unset.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (auto value = lookup(name); value && !value->empty()) return {};
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set): play "
           "with --headless (--headless --autopilot lets the autopilot play), or set "
           "SDL_VIDEODRIVER=offscreen to draw off screen";
}

std::string missingDisplay() {
    return missingDisplay([](const std::string& name) {
        // getenv gives null for an unset variable, which must not reach the string constructor.
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

}  // namespace owl
