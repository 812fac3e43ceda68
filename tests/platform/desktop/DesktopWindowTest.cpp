// The window carries the game's title and icon where the desktop reads them: the X window's
// name and icon properties, read back with xprop on a virtual display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "desktop/DesktopSession.h"
#include "desktop/DesktopWindow.h"
#include "render/VectorIcon.h"

// Last: it brings the X headers, whose macros would clash with the test library's names.
#include <SDL2/SDL_syswm.h>

namespace owl {
namespace {

std::string output(const std::string& command) {
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return text;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        text.append(buffer.data(), n);
    return text;
}

TEST(DesktopWindowTest, TheWindowHasTheGamesTitleAndIcon) {
    if (std::system("command -v xprop >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xprop is not installed";
    std::string error;
    const VectorIcon icon = VectorIcon::parse(
        R"(<svg viewBox="0 0 4 4"><rect x="0" y="0" width="4" height="4" fill="#f0a632"/></svg>)",
        error);
    ASSERT_TRUE(error.empty()) << error;
    desktop::DesktopSession session;
    desktop::DesktopWindow window({640, 360, false, false, "Owl Route", icon.rasterize(16), 16});
    if (!window.open()) GTEST_SKIP() << "no window: " << window.error();
    SDL_PumpEvents();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdlWindow, &info)) << SDL_GetError();
    if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not an X11 window";
    const std::string id = std::to_string(info.info.x11.window);
    const std::string name = output("xprop -id " + id + " _NET_WM_NAME WM_NAME 2>&1");
    EXPECT_NE(name.find("\"Owl Route\""), std::string::npos) << name;
    const std::string iconProperty = output("xprop -id " + id + " _NET_WM_ICON 2>&1");
    EXPECT_NE(iconProperty.find("Icon (16 x 16)"), std::string::npos) << iconProperty;
}

}  // namespace
}  // namespace owl
