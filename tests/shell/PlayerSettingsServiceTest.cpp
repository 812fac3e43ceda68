// The run's settings: the command line's window options lie over the file's for this run only,
// and what the player changes in the game is written at once and outranks the command line.
#include <gtest/gtest.h>

#include <vector>

#include "shell/PlayerSettingsService.h"

namespace owl {
namespace {

TEST(PlayerSettingsServiceTest, TheCommandLineOutranksTheFileWithoutRewritingIt) {
    PlayerSettingsService service;
    PlayerSettings file;
    file.windowWidth = 1600;
    file.windowHeight = 900;
    file.vsync = true;
    std::vector<PlayerSettings> written;
    service.start(file, {.size = std::pair{800, 600}, .fullscreen = {}, .vsync = false},
                  [&](const PlayerSettings& s, std::string&) {
                      written.push_back(s);
                      return true;
                  });
    EXPECT_EQ(service.effective().windowWidth, 800);
    EXPECT_FALSE(service.effective().vsync);
    EXPECT_TRUE(written.empty()) << "starting wrote the file";

    // Another setting changed: the file keeps its own window size and vsync.
    service.change([](PlayerSettings& s) { s.showFrameRate = true; });
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.back().windowWidth, 1600);
    EXPECT_TRUE(written.back().vsync);
    EXPECT_TRUE(written.back().showFrameRate);
    EXPECT_EQ(service.effective().windowWidth, 800);

    // The player sets vsync in the game: that is what the file and the run have from now on.
    service.change([](PlayerSettings& s) { s.vsync = true; });
    service.change([](PlayerSettings& s) { s.vsync = false; });
    EXPECT_FALSE(written.back().vsync);
    EXPECT_FALSE(service.effective().vsync);
    EXPECT_EQ(written.back().windowWidth, 1600);

    // Nothing changed, nothing written.
    const std::size_t writes = written.size();
    service.change([](PlayerSettings&) {});
    EXPECT_EQ(written.size(), writes);
}

TEST(PlayerSettingsServiceTest, AWriteTheDiskRefusesIsSaidOnceAndTheRunGoesOn) {
    PlayerSettingsService service;
    std::vector<std::string> notices;
    service.start(
        {}, {},
        [](const PlayerSettings&, std::string& error) {
            error = "cannot write settings.json: No space left on device";
            return false;
        },
        [&](const std::string& line) { notices.push_back(line); });
    const auto before = service.revision();
    service.change([](PlayerSettings& s) { s.camera = CameraView::Cockpit; });
    EXPECT_EQ(notices,
              std::vector<std::string>{"cannot write settings.json: No space left on device"});
    EXPECT_EQ(service.effective().camera, CameraView::Cockpit);
    EXPECT_GT(service.revision(), before);
}

}  // namespace
}  // namespace owl
