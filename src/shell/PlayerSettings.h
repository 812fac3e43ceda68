#pragma once
// The player's desktop settings: the window, the view the bus is driven from, the frame-rate
// readout and the keys. Kept in a settings file of their own, apart from the progress.
#include <string>
#include <utility>
#include <vector>

#include "physics/KeyBindings.h"

namespace owl {

enum class CameraView { Chase, Cockpit };

struct PlayerSettings {
    bool fullscreen = false;
    int windowWidth = 1280, windowHeight = 720;
    bool vsync = true;
    CameraView camera = CameraView::Chase;
    bool showFrameRate = false;
    KeyBindings keys;
    // Entries this game does not know (from a newer one), name and JSON text, written back
    // as they were read so that the other game keeps them.
    std::vector<std::pair<std::string, std::string>> otherEntries;

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace owl
