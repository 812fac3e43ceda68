#include <iostream>
#include <optional>
#include <string_view>

#include "app/DesktopRunner.h"
#include "app/Program.h"
#include "desktop/GraphicsDriverWarmUp.h"

int main(int argc, char** argv) {
    // A run that may open a window loads the GL driver meanwhile; one that surely opens none
    // (headless, the help, the stored progress) does not.
    bool windowless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        windowless = windowless || arg.starts_with("--headless") || arg == "--help" ||
                     arg == "-h" || arg == "--print-prefs";
    }
    std::optional<owl::desktop::GraphicsDriverWarmUp> driver;
    if (!windowless) driver.emplace();
    return owl::runOwlroute(argc, argv, std::cout, std::cerr, owl::runDesktop);
}
