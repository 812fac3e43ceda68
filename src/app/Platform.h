#pragma once
// Where the game runs, as the main loop sees it: the player's devices read into input, the
// clock, the frame presented and the sound mixed. HeadlessPlatform draws nothing on a virtual
// clock; DesktopPlatform has the window.
#include <optional>
#include <string>

#include "physics/PlayerInput.h"

namespace owl {

class Engine;

class Platform {
  public:
    virtual ~Platform() = default;

    // Reads the devices into what the player asks for this frame.
    [[nodiscard]] virtual PlayerInput pollInput() = 0;
    // How long the coming frame lasts on this platform's clock; none: the engine's own step.
    [[nodiscard]] virtual std::optional<double> frameSeconds() = 0;
    virtual void mixAudio() = 0;
    // Shows the frame just run (and takes the pictures due).
    virtual void present() = 0;
    // Saves the next presented frame's picture as `name` (a PNG in the run's screenshot
    // folder); false with the reason where nothing is drawn.
    virtual bool requestScreenshot(const std::string& name, std::string& reason) = 0;
    // From now on the frames shown and the devices read are those of `engine`'s game (a replay
    // watched from the menus, and the player's game again after it). Headless has neither.
    virtual void showEngine(Engine& engine) { (void)engine; }
};

}  // namespace owl
