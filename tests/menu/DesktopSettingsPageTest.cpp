// The settings panel's DISPLAY AND KEYS page: it stands in for the volume sliders' panel until
// BACK, each button changes its setting at once and writes the settings file, a key button
// takes the next key pressed, and the command line's window options are never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::OwlrouteRun;

constexpr const char* kOpenPage =
    "wait 3.1\nclick SettingsButton\nwait 1\nclick DisplaySettingsButton\nwait 1\n";

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(DesktopSettingsPageTest, EachButtonChangesItsSettingAndWritesTheFile) {
    test::TempDir dir;
    const auto file = dir / "settings.json";
    const OwlrouteRun run(std::string(kOpenPage) +
                              "click CameraViewButton\nclick FrameRateButton\nclick VsyncButton\n"
                              "click FullscreenButton\nclick WindowSizeButton\n"
                              "click KeyBindingButton 2\nkey R\n"
                              "click DisplaySettingsBackButton\nwait 1\nquit\n",
                          {"--settings", file.string()});
    const auto settings = readJson(file);
    EXPECT_EQ(settings["camera"], "cockpit");
    EXPECT_EQ(settings["showFrameRate"], true);
    EXPECT_EQ(settings["vsync"], false);
    EXPECT_EQ(settings["fullscreen"], true);
    EXPECT_EQ(settings["windowSize"], "1600x900");
    // R now drives forward, and no longer respawns.
    EXPECT_EQ(settings["keys"]["throttle"], nlohmann::json{"R"});
    EXPECT_EQ(settings["keys"]["respawn"], nlohmann::json::array());

    const std::string page = "desktopSettingsMenu/";
    EXPECT_EQ(run.trace.of("text")
                  .where("object", page + "cameraViewButton/cameraViewButtonLabel")
                  .last()["value"],
              "CAMERA: DRIVER'S SEAT");
    EXPECT_EQ(
        run.trace.of("text")
            .where("object", page + "keyBindingButton2/keyBindingButtonLabel2")
            .values("value"),
        (std::vector<test::Json>{"THROTTLE: UP / W", "THROTTLE: PRESS A KEY", "THROTTLE: R"}));
    // The page stands in for the sliders' panel and gives it back.
    EXPECT_EQ(run.trace.of("anim").where("object", "settingsMenu").values("state"),
              (std::vector<test::Json>{"Menu On", "Menu Off", "Menu On"}));
    EXPECT_EQ(run.trace.of("anim").where("object", "desktopSettingsMenu").values("state"),
              (std::vector<test::Json>{"Menu On", "Menu Off"}));
}

TEST(DesktopSettingsPageTest, TheCommandLinesWindowIsNotWrittenAndEscapeKeepsTheKey) {
    test::TempDir dir;
    const auto file = dir / "settings.json";
    std::ofstream(file) << R"({"windowSize": "1920x1080", "vsync": true, "gamma": 1.2})";
    const OwlrouteRun run(std::string(kOpenPage) +
                              "click FrameRateButton\nclick KeyBindingButton 6\nkey Escape\n"
                              "quit\n",
                          {"--settings", file.string(), "--size", "800x600", "--no-vsync"});
    const auto settings = readJson(file);
    EXPECT_EQ(settings["showFrameRate"], true);
    EXPECT_EQ(settings["windowSize"], "1920x1080");
    EXPECT_EQ(settings["vsync"], true);
    EXPECT_EQ(settings["gamma"], 1.2);
    EXPECT_EQ(settings["keys"]["pause"], (nlohmann::json{"P", "Escape"}));
    EXPECT_EQ(run.trace.of("text")
                  .where("object", "desktopSettingsMenu/windowSizeButton/windowSizeButtonLabel")
                  .last()["value"],
              "WINDOW: 800 x 600");
}

TEST(DesktopSettingsPageTest, ADamagedFileIsOneLineAndTheShippedSettings) {
    test::TempDir dir;
    const auto file = dir / "settings.json";
    std::ofstream(file) << "{\"vsync\": fal";
    const OwlrouteRun run(std::string(kOpenPage) + "quit\n",
                          {"--settings", file.string(), "--pref", "UnlockLevel=4"});
    EXPECT_EQ(run.err(),
              "owlroute: " + file.string() + ": not JSON; playing with the default settings\n");
    EXPECT_EQ(run.trace.of("text")
                  .where("object", "desktopSettingsMenu/vsyncButton/vsyncButtonLabel")
                  .last()["value"],
              "VSYNC: ON");
    EXPECT_EQ(run.prefs()["UnlockLevel"], 4);
    // Left as it was until the player changes a setting.
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"vsync\": fal");

    std::ofstream(file, std::ios::trunc) << R"({"vsync": 3, "camera": "cockpit"})";
    const OwlrouteRun entry("quit\n", {"--settings", file.string()});
    EXPECT_EQ(entry.err(),
              "owlroute: " + file.string() + ": vsync: expects true or false; using its default\n");
}

TEST(DesktopSettingsPageTest, TheGhostSwitchTurnsTheBestRunsGhostOff) {
    namespace fs = std::filesystem;
    // The first run of level 1 becomes its best, so the next run would race its ghost.
    const OwlrouteRun first("", {"--scene", "2", "--autopilot"});
    const auto copyProfile = [](const std::string& from) {
        return [from](const fs::path& profile) {
            fs::copy(from, profile, fs::copy_options::recursive);
            fs::remove(profile / "prefs.sqlite3.lock");
        };
    };
    const std::string label = "desktopSettingsMenu/ghostBusButton/ghostBusButtonLabel";
    const OwlrouteRun page(std::string(kOpenPage) + "click GhostBusButton\nwait 0.5\nquit\n", {}, 0,
                           copyProfile(first.profile()));
    EXPECT_EQ(page.trace.of("text").where("object", label).values("value"),
              (std::vector<test::Json>{"GHOST: ON", "GHOST: OFF"}));
    EXPECT_EQ(page.prefs()["GhostBus"], 0);

    // The level run after it races no ghost: no readout at its checkpoints.
    const OwlrouteRun raced("", {"--scene", "2", "--autopilot"}, 0, copyProfile(page.profile()));
    EXPECT_EQ(raced.trace.of("text").where("object", "Canvas/topUI/ghostTimeText").count(), 0u);
    // Pressed again it is back on.
    const OwlrouteRun again(std::string(kOpenPage) + "click GhostBusButton\nwait 0.5\nquit\n", {},
                            0, copyProfile(page.profile()));
    EXPECT_EQ(again.prefs()["GhostBus"], 1);
}

}  // namespace
}  // namespace owl
