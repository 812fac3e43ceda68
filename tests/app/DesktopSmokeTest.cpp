// Starts the real game in a window under a virtual X server and looks at what it drew.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "core/SceneObject.h"
#include "scenes/AdsConfig.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/AnimatorStates.h"
#include "shell/GameServices.h"
#include "support/OwlrouteRun.h"
#include "support/TempDir.h"
#include "ui/RectLayout.h"
#include "ui/UiLayout.h"

namespace owl {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    [[nodiscard]] const unsigned char* at(int x, int y) const { return &rgb[3 * (y * width + x)]; }
};

Picture load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (data) p.rgb.assign(data, data + 3 * p.width * p.height);
    stbi_image_free(data);
    return p;
}

int difference(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(DesktopSmoke, TheAutopilotDrivesLevelOneInAWindowWithTheCityAndTheLevelLabelDrawn) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir dir;
    const auto shots = dir.path() / "shots";
    // The window's system libraries (D-Bus, the GL driver) keep one-off allocations that the leak
    // checker cannot trace through them; leaks in the game's own code are checked in-process.
    // The X authority file lives in the test's own folder: left to make its own folder, xvfb-run
    // can fail to remove it with other virtual displays about and exit 5 after a good run.
    const std::string command =
        std::string(
            "ASAN_OPTIONS=detect_leaks=0:exitcode=99 UBSAN_OPTIONS=halt_on_error=1:exitcode=98 "
            "xvfb-run -a -f '") +
        (dir.path() / "Xauthority").string() + "' -s '-screen 0 1280x720x24' " + OWLROUTE_BINARY +
        " --scene 2 --autopilot --max-seconds 16 --screenshots '" + shots.string() +
        "' --profile '" + (dir.path() / "p").string() + "' >/dev/null 2>&1";
    // The run stops at its time cap before the level's finish, which the autopilot reports with
    // exit code 1; anything else (a crash, a sanitizer report) fails.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_LE(WEXITSTATUS(status), 1) << status;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        files.push_back(entry.path());
    ASSERT_FALSE(files.empty());
    // The last one, at 15 s: the story lines are over, the HUD is up and the autopilot drives.
    std::sort(files.begin(), files.end());
    const Picture picture = load(files.back());
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);

    // The sky is what shows at the top centre; the city must cover well over a tenth.
    const unsigned char* sky = picture.at(picture.width / 2, 0);
    long differing = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (difference(picture.at(x, y), sky) > 30) ++differing;
    EXPECT_GT(differing, picture.width * picture.height * 15 / 100);

    // The HUD's level label is drawn inside its layout rect.
    EngineConfig config;
    config.scenes = gameScenes(
        AdsConfig{}, UiLayoutFile{},
        std::make_shared<const LevelCatalog>(
            LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath())
                .catalog));
    Engine engine(std::move(config));
    registerGameServices(engine, {});
    ASSERT_TRUE(engine.startScene(2));
    for (int frame = 0; frame < 12 * 60; ++frame) engine.frame();
    const auto elements = UiLayout::layout(engine, 1280, 720, animState::panelSlide());
    const UiElement* title = nullptr;
    for (const UiElement& e : elements)
        if (e.object->name() == "levelText") title = &e;
    ASSERT_NE(title, nullptr);
    long ink = 0;
    // The rect may reach past the window's edge; only what is on screen counts.
    const int top = std::min(static_cast<int>(title->rect.max.y), picture.height);
    const int right = std::min(static_cast<int>(title->rect.max.x), picture.width);
    for (int y = std::max(static_cast<int>(title->rect.min.y), 0); y < top; ++y)
        for (int x = std::max(static_cast<int>(title->rect.min.x), 0); x < right; ++x) {
            const unsigned char* p = picture.at(x, picture.height - 1 - y);
            if (p[0] > 200 && p[1] > 170) ++ink;
        }
    EXPECT_GT(ink, 150);
}

// The frame statistics' figure after `key: `, or -1 when the run printed none.
double figure(const std::string& stats, const std::string& key) {
    const auto at = stats.find("\n" + key + ": ");
    return at == std::string::npos ? -1.0 : std::atof(stats.c_str() + at + key.size() + 3);
}

TEST(DesktopSmoke, AStillMenuGoesOnFrameByFrameButDrawsOnlyWhenItChanges) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir dir;
    const auto stats = dir.path() / "stats";
    const std::string command =
        std::string(
            "ASAN_OPTIONS=detect_leaks=0:exitcode=99 UBSAN_OPTIONS=halt_on_error=1:exitcode=98 "
            "xvfb-run -a -f '") +
        (dir.path() / "Xauthority").string() + "' -s '-screen 0 1280x720x24' " + OWLROUTE_BINARY +
        " --scene 1 --max-seconds 4 --frame-stats --profile '" + (dir.path() / "p").string() +
        "' >'" + stats.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string printed = "\n" + test::readWholeFile(stats);
    const double frames = figure(printed, "frames"), drawn = figure(printed, "frames_drawn");
    // The game's frames go on at the display's refresh (its timers, the frame-rate readout);
    // the main menu redraws only for what changes on it: the banner, the window's own events,
    // the frame-rate readout where the player's settings show it (they do not by default).
    ASSERT_GT(frames, 60) << printed;
    EXPECT_GE(drawn, 0) << printed;
    EXPECT_LT(drawn, frames / 2) << printed;
    EXPECT_GT(figure(printed, "startup_first_frame_ms"), 0) << printed;
}

}  // namespace
}  // namespace owl
