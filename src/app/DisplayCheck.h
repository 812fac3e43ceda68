#pragma once
// Whether a window can be opened: a display is at hand (X or Wayland), or the player named the
// video driver to draw with (SDL_VIDEODRIVER, e.g. "offscreen" to draw with no display at all).
#include <functional>
#include <optional>
#include <string>

namespace owl {

// Empty when a window can open; otherwise the one line that says why not and what to do.
std::string missingDisplay();
std::string missingDisplay(
    const std::function<std::optional<std::string>(const std::string& name)>& lookup);

}  // namespace owl
