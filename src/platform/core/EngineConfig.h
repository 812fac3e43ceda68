#pragma once
// What an engine is made with: the device it runs on, its scenes, its random seed and the
// display's refresh.
#include <cstdint>

#include "core/Application.h"
#include "core/SceneRegistry.h"

namespace owl {

struct EngineConfig {
    Application::Device device;
    SceneRegistry scenes;
    std::uint64_t seed = 1;
    int refreshRate = 60;  // the display's refresh, which caps the headless frame rate
    // Whether anything is drawn: without a window the steps that only feed the picture are
    // never run (see Component::kPictureOnly).
    bool drawsPicture = true;
};

}  // namespace owl
