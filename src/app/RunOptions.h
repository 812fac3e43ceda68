#pragma once
// Everything the command line can ask of a run of owlroute.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adnetworks/AdNetworkSettings.h"
#include "core/Application.h"

namespace owl {

struct PrefAssignment {
    std::string key;
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0;
};

struct RunOptions {
    bool headless = false;
    std::filesystem::path profileDir;
    std::vector<PrefAssignment> prefs;
    NetworkReachability network = NetworkReachability::ViaLocalAreaNetwork;
    int scene = 0;
    int screenWidth = 1280, screenHeight = 720;
    int systemMemoryMB = 4096;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> replay;  // play this recorded run back
    std::optional<double> maxSeconds;
    AdBackend ads = AdBackend::Simulated;
    std::optional<std::filesystem::path> adsConfig;     // none: assets/ads.json
    std::optional<std::filesystem::path> levelsConfig;  // none: assets/levels.json
    std::optional<std::filesystem::path> busesConfig;   // none: assets/buses.json
    std::optional<std::filesystem::path> cityConfig;    // none: assets/city.json
    bool autopilot = false;
    std::optional<std::pair<int, int>> levelRange;  // --levels A-B, as the player numbers them
    std::uint64_t seed = 1;
    int refreshRate = 60;
    bool printPrefs = false;
    // The desktop window.
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Which of the window options the command line gave: they outrank the settings file.
    bool sizeGiven = false, fullscreenGiven = false, vsyncGiven = false;
    // The desktop settings file; none: the default one in a window, none at all headless.
    std::optional<std::filesystem::path> settingsFile;
    std::optional<std::filesystem::path> screenshots;
    bool frameStats = false;
    bool fullResolution = false;  // the scene always at the window's size, never reduced
};

// The profile folder when none is given: $XDG_DATA_HOME/owlroute, else ~/.local/share/owlroute.
std::filesystem::path defaultProfileDir();

}  // namespace owl
