// A window needs a display, or off-screen drawing asked for by name; otherwise the game says to
// play headless and exits 2 before anything is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "app/DisplayCheck.h"
#include "support/OwlrouteRun.h"

namespace owl {
namespace {

TEST(DisplayCheckTest, AnyDisplayOrANamedVideoDriverLetsTheWindowOpen) {
    const struct {
        std::map<std::string, std::string> environment;
        bool opens;
    } cases[] = {
        {{}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"SDL_VIDEODRIVER", "offscreen"}}, true},
    };
    for (const auto& c : cases) {
        const std::string why = missingDisplay([&c](const std::string& name) {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? std::nullopt : std::optional(it->second);
        });
        EXPECT_EQ(why.empty(), c.opens) << why;
        if (!c.opens) {
            EXPECT_NE(why.find("--headless"), std::string::npos);
        }
    }
}

// Sets or clears variables for the life of the object and puts them back after.
class EnvironmentFor {
  public:
    explicit EnvironmentFor(const std::map<std::string, std::optional<std::string>>& changes) {
        for (const auto& [name, value] : changes) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }
    ~EnvironmentFor() {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DisplayCheckTest, TheGameWithoutADisplayPointsToHeadlessAndTouchesNothing) {
    const EnvironmentFor noDisplay(
        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", {}}});
    test::TempDir dir;
    // The time cap only ends a game that would play anyway, unseen.
    const auto run = test::runProgram({"--profile", (dir / "p").string(), "--max-seconds", "1"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("play with --headless"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "p"));
}

TEST(DisplayCheckTest, OffScreenDrawingAskedForByNamePlaysWithoutTheSoundLibrarysOwnLines) {
    const EnvironmentFor offscreen({{"DISPLAY", std::nullopt},
                                    {"WAYLAND_DISPLAY", std::nullopt},
                                    {"SDL_VIDEODRIVER", "offscreen"},
                                    {"ASAN_OPTIONS", "detect_leaks=0"}});
    test::TempDir dir;
    const auto run = test::runProgram({"--profile", (dir / "p").string(), "--max-seconds", "0.5"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Where there is no sound device the game says so once; the sound library says nothing.
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace owl
