/*
 * Copies the window's pixels from the X server into one client-side image, then counts the
 * near-white ones there.
 */
#include "ShownPixels.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace owl::test {

int whitePixelsShown(int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return -1;
    Display* display = info.info.x11.display;
    // Waits until the server has handled the requests already sent on this connection.
    XSync(display, False);
    XImage* image =
        XGetImage(display, info.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return -1;
    int white = 0;
    // The mask keeps each channel's top three bits: 224 (0xe0) passes, 223 (0xdf) fails.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            white += (XGetPixel(image, x, y) & 0xe0e0e0) == 0xe0e0e0 ? 1 : 0;
    XDestroyImage(image);
    return white;
}

}  // namespace owl::test
