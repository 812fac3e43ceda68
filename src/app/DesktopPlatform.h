#pragma once
// The desktop platform: the window, renderers, mixer and devices (assembled in desktop/), the
// real clock with its longest frame, dynamic resolution, frame statistics and the screenshots
// (F12, `--screenshots` and the script's `screenshot`).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/FrameStats.h"
#include "app/Platform.h"
#include "app/RenderScale.h"
#include "app/RunOptions.h"
#include "app/ScreenshotSchedule.h"
#include "desktop/DesktopDevices.h"

namespace owl {

class Engine;

class DesktopPlatform : public Platform {
  public:
    // `scriptNamesPictures`: the script takes its own pictures, so `--screenshots` takes only
    // those and its folder holds just the pictures the script asked for.
    DesktopPlatform(Engine& engine, const RunOptions& options, bool scriptNamesPictures);

    // Opens the window; false with `error()` when there is none. Throws when the renderer
    // cannot start. Notices (no font, no sound) go to `err`.
    bool open(std::ostream& err);
    [[nodiscard]] const std::string& error() const noexcept { return devices_.error(); }
    // After the last frame: shows it, and prints the frame statistics when asked for.
    void finish(std::ostream& out);

    [[nodiscard]] PlayerInput pollInput() override;
    [[nodiscard]] std::optional<double> frameSeconds() override;
    void mixAudio() override;
    void present() override;
    bool requestScreenshot(const std::string& name, std::string& reason) override;
    void showEngine(Engine& engine) override;

  private:
    // The player's settings as changed since the last frame: keys, window, vsync.
    void applySettings();
    void capture(const std::filesystem::path& file);
    // The devices' notices not printed yet.
    void printNotices();

    Engine* engine_;
    const RunOptions& options_;
    desktop::DesktopDevices devices_;
    std::ostream* err_ = nullptr;
    ScreenshotSchedule schedule_;
    FrameStats stats_;
    RenderScale resolution_;
    bool scheduled_;
    std::filesystem::path shotFolder_;
    std::optional<std::string> namedShot_;
    bool stampedShot_ = false;
    bool firstPictureShown_ = false;
    std::size_t noticesPrinted_ = 0;
    int shots_ = 0;
    std::chrono::steady_clock::time_point last_, frameStart_;
    std::uint64_t settingsSeen_ = 0;
    bool vsync_ = true;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    double measuredSeconds_ = 0;  // the last frame's duration on the real clock, unclamped
};

}  // namespace owl
