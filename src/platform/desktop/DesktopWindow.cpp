#include "desktop/DesktopWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace owl::desktop {

namespace {

SDL_Window* sdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Unless the scene is drawn straight onto the window, it is drawn into a target of its own,
    // with its own depth, and copied onto the window: a window without a depth buffer lets a
    // software rasteriser copy it along its fast path for plain rectangles.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depth ? 24 : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    window_ = window;
    if (!window) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    const auto iconBytes = static_cast<std::size_t>(options.iconSize) * options.iconSize * 4;
    if (options.iconSize > 0 && options.icon.size() == iconBytes) {
        // SDL copies the pixels; the surface only lends them for the call.
        std::vector<std::uint8_t> pixels = options.icon;
        if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels.data(), options.iconSize, options.iconSize, 32, options.iconSize * 4,
                SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    context_ = SDL_GL_CreateContext(window);
    if (!context_) {
        error_ = std::string("cannot get OpenGL 3.3: ") + SDL_GetError();
        return;
    }
    setVsync(options.vsync);
}

void DesktopWindow::setVsync(bool vsync) {
    // Adaptive vsync first, then plain vsync; no vsync when measuring.
    if (!vsync || (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0))
        SDL_GL_SetSwapInterval(0);
}

void DesktopWindow::setFullscreen(bool fullscreen) {
    if (fullscreen != this->fullscreen()) toggleFullscreen();
}

void DesktopWindow::setSize(int width, int height) {
    SDL_SetWindowSize(sdl(window_), width, height);
    if (!fullscreen())
        SDL_SetWindowPosition(sdl(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(sdl(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(sdl(window_), &width, &height);
}

void DesktopWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(sdl(window_), &width, &height);
}

bool DesktopWindow::fullscreen() const noexcept {
    return (SDL_GetWindowFlags(sdl(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(sdl(window_), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int DesktopWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(static_cast<SDL_Window*>(window_), &mode) != 0 ||
        mode.refresh_rate <= 0)
        return 60;
    return mode.refresh_rate;
}

void DesktopWindow::swap() {
    SDL_GL_SwapWindow(sdl(window_));
}

void DesktopWindow::flush() {
    glFlush();
}

}  // namespace owl::desktop
