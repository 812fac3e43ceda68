#pragma once
// Saves what the window shows as a PNG.
#include <filesystem>
#include <string>

namespace owl::desktop {

class ScreenshotWriter {
  public:
    // Reads the back buffer just drawn; false with `error` filled when the file cannot be written.
    static bool save(const std::filesystem::path& file, int width, int height, std::string& error);
};

}  // namespace owl::desktop
