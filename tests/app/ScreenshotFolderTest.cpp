// Screenshots without a folder given go to the player's pictures, else to the profile.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/ScreenshotFolder.h"
#include "support/TempDir.h"

namespace owl {
namespace {

// The environment comes in as a lookup function, so each case supplies its own variables and the
// real ones of the process are left alone. The pictures folder need not exist: "Bilder" is never
// created and is still the answer.
TEST(ScreenshotFolderTest, ThePicturesFolderWhereThereIsOneElseTheProfile) {
    test::TempDir dir;
    const auto home = dir / "home";
    std::filesystem::create_directories(home / ".config");
    std::ofstream(home / ".config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    std::filesystem::create_directories(dir / "cfg");
    // A pictures entry that is just the home folder counts as no pictures folder, so the third
    // case falls back to the profile.
    std::ofstream(dir / "cfg/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";  // turned off
    const std::filesystem::path profile = dir / "profile";
    // In order: the variable wins over the user-dirs file; the file under .config is used and its
    // $HOME expanded; XDG_CONFIG_HOME points to another file; a home without the file; no
    // variables at all.
    const struct {
        std::map<std::string, std::string> environment;
        std::filesystem::path expected;
    } cases[] = {
        {{{"XDG_PICTURES_DIR", "/pics"}, {"HOME", home.string()}}, "/pics/owlroute"},
        {{{"HOME", home.string()}}, home / "Bilder/owlroute"},
        {{{"HOME", home.string()}, {"XDG_CONFIG_HOME", (dir / "cfg").string()}},
         profile / "screenshots"},
        {{{"HOME", (dir / "nobody").string()}}, profile / "screenshots"},
        {{}, profile / "screenshots"},
    };
    for (const auto& c : cases) {
        const auto folder = defaultScreenshotFolder(profile, [&c](const std::string& name) {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? std::nullopt : std::optional(it->second);
        });
        EXPECT_EQ(folder, c.expected);
    }
}

}  // namespace
}  // namespace owl
