#pragma once
// The game's window and its OpenGL 3.3 core context: size, desktop fullscreen toggling, vsync.
#include <cstdint>
#include <string>
#include <vector>

namespace owl::desktop {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Owl Route";
    std::vector<std::uint8_t> icon = {};  // iconSize x iconSize RGBA pixels, rows from the top
    int iconSize = 0;
    // A depth buffer, for a scene drawn straight onto the window.
    bool depth = false;
};

class DesktopWindow {
  public:
    // Opens the window; `error()` says why when it could not.
    explicit DesktopWindow(const WindowOptions& options);
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow();

    [[nodiscard]] bool open() const noexcept { return context_ != nullptr; }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    // The window's size in screen units (pointer positions are given in these).
    void windowSize(int& width, int& height) const;
    // The drawable size in pixels (differs from the window size on high-density screens).
    void drawableSize(int& width, int& height) const;
    [[nodiscard]] bool fullscreen() const noexcept;
    void toggleFullscreen();
    void setFullscreen(bool fullscreen);
    // The windowed size, in screen units; a fullscreen window takes it when it leaves.
    void setSize(int width, int height);
    void setVsync(bool vsync);
    // The refresh rate of the display the window is on, in frames per second (60 when the
    // display does not say).
    [[nodiscard]] int refreshRate() const;
    void swap();
    // Hands everything drawn so far to the driver without waiting for it: a software
    // rasteriser shades it on its own threads meanwhile.
    void flush();

  private:
    void* window_ = nullptr;  // the SDL window
    void* context_ = nullptr;
    std::string error_;
};

}  // namespace owl::desktop
