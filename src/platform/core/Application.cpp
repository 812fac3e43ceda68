/*
 * Stores the device values the game reads and traces the changes the game asks for. The values are
 * copied from Device at construction, so later changes arrive through the setters.
 */
#include "core/Application.h"

#include "core/Trace.h"

namespace owl {

Application::Application(Trace& trace, const Device& device)
    : trace_(trace),
      screenWidth_(device.screenWidth),
      screenHeight_(device.screenHeight),
      systemMemoryMB_(device.systemMemoryMB),
      reachability_(device.reachability) {}

void Application::setTargetFrameRate(int fps) {
    targetFrameRate_ = fps;
    trace_.line("framerate").num("value", fps);
}

void Application::setResolution(int width, int height, bool fullScreen) {
    screenWidth_ = width;
    screenHeight_ = height;
    fullScreen_ = fullScreen;
    trace_.line("resolution")
        .num("width", width)
        .num("height", height)
        .boolean("fullscreen", fullScreen);
}

// Leaves the full-screen flag as it was.
void Application::setScreenSize(int width, int height) noexcept {
    screenWidth_ = width;
    screenHeight_ = height;
}

void Application::quit() {
    // Tested before the flag is set, so repeated requests trace one line.
    if (!quitRequested_) trace_.line("quit");
    quitRequested_ = true;
}

}  // namespace owl
