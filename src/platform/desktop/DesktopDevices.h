#pragma once
// Everything the game needs from a desktop, assembled in one place: the video and input system,
// the window, the scene and UI renderers, the sound mixer and the player's devices. Nothing of
// SDL or OpenGL shows through it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "physics/KeyBindings.h"
#include "physics/PlayerInput.h"
#include "ui/PanelSlide.h"

namespace owl {
class Engine;
}

namespace owl::desktop {

struct DesktopSettings {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Owl Route";
    std::string uiFont;
    PanelSlide panelSlide;  // the animator states that slide the game's panels in and out
    // The window's icon: `iconSize` x `iconSize` RGBA pixels, rows from the top; none if empty.
    std::vector<std::uint8_t> icon = {};
    int iconSize = 0;
    // The scene is always drawn at full size: straight onto the window, which then has a depth
    // buffer. Otherwise the scene has a target of its own, copied or doubled onto the window.
    bool sceneOnWindow = false;
};

class DesktopDevices {
  public:
    DesktopDevices(Engine& engine, DesktopSettings settings);
    DesktopDevices(const DesktopDevices&) = delete;
    DesktopDevices& operator=(const DesktopDevices&) = delete;
    ~DesktopDevices();

    // Opens the window and starts the renderers, sound and input; false with `error()` when
    // there is no window. Throws when the renderer cannot start.
    bool open();
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    // What works only in part (no font, no sound), for the player to read; the sound's comes
    // once the first picture is shown.
    [[nodiscard]] const std::vector<std::string>& notices() const noexcept { return notices_; }

    // Handles every pending event against the UI as it was last drawn. The window's own keys
    // (fullscreen) are acted on here and still reported.
    [[nodiscard]] PlayerInput poll();
    void mixAudio();
    // The player's keys from now on (after `open`).
    void setKeyBindings(const KeyBindings& bindings);
    // Shows another engine's game in the window and hands it the devices (a replay watched
    // from the menus, then the game again). The scene is drawn anew from its first picture.
    void useEngine(Engine& engine);
    // The window as the player's settings now have it (after `open`).
    void setWindow(int width, int height, bool fullscreen, bool vsync);
    // Draws the frame just run at the given share of the window's resolution, unless its
    // picture would be the one already drawn (`mustDraw`: draw it anyway, a picture is to be
    // saved); true when it drew. The last frame's picture, drawn meanwhile, is shown just before
    // this one is drawn, or at once when there is nothing new to draw.
    [[nodiscard]] bool draw(float renderScale, bool mustDraw = false);
    // Saves the picture being drawn as a PNG; false with `error` when it cannot.
    bool capture(const std::filesystem::path& file, std::string& error) const;
    // Hands the picture to the driver; it is finished and shown by the next `draw` or by
    // `showLastPicture`.
    void endPicture();
    void showLastPicture();
    // The window's display refresh rate, in frames per second.
    [[nodiscard]] int refreshRate() const;

  private:
    // Copies the scene drawn last onto the window and draws its UI over it, once.
    void finishPicture();

    struct Parts;
    Engine* engine_;
    DesktopSettings settings_;
    std::unique_ptr<Parts> parts_;
    std::string error_;
    std::vector<std::string> notices_;
    int width_ = 0, height_ = 0;
    bool drawnNotShown_ = false;
    // A picture whose scene is drawn but not yet finished, and the window size it was drawn at.
    struct Unfinished {
        bool any = false;
        int width = 0, height = 0;
    } unfinished_;
    // What the picture last drawn showed, to tell whether the next one would differ.
    struct Drawn {
        bool any = false;  // a picture was drawn at all
        int width = 0, height = 0;
        bool scene = false;    // the scene, from a camera's view or the last one held
        bool looking = false;  // a camera looked at it
    } drawn_;
    bool eventsSincePicture_ = false;
};

}  // namespace owl::desktop
