// A level run is recorded into the profile's replays folder and `--replay` plays it back: the
// same trace, line for line, without touching the player's profile; a damaged replay or one of
// another game version is refused with one line and exit 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "support/OwlrouteRun.h"

namespace owl::test {
namespace {

namespace fs = std::filesystem;

// Everything a player can do in a level, and what a script does besides: driving, the horn
// and the respawn keys, buttons pressed and tapped, the network lost and back, an ad answered,
// a teleport, the autopilot, and a click that finds no button (an `error` line).
constexpr const char* kBusyLevel = R"(wait 11.5
drive 1 0 2
key H
click PauseButton
wait 0.5
click ResumeButton
network offline
wait 0.5
network online
drive 0.8 -0.5 1.5
key R
teleport checkpoint 0
drive 1 0 1
ad admob load interstitialGame ok
tap 1200 40
wait 0.5
click ResumeButton
autopilot on
wait 8
click NoSuchHandler
quit
)";

ProgramOutput playBack(const fs::path& replay, const fs::path& trace,
                       std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--replay", replay.string(), "--trace",
                                  trace.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgram(args);
}

TEST(ReplayPlayback, GivesTheRecordedRunsTraceLineForLineAndLeavesTheProfileAlone) {
    const DrivingRun recorded(kBusyLevel);
    const fs::path replays = fs::path(recorded.profile()) / "replays";
    const fs::path replay = replays / "level-01-last-1.owlreplay";
    ASSERT_TRUE(fs::exists(replay));
    ASSERT_GT(recorded.trace.of("error").count(), 0u);
    ASSERT_GT(recorded.trace.of("active").where("object", "Canvas/pauseMenu").count(), 1u);

    const auto before = folderSnapshot(recorded.profile());
    const fs::path played = recorded.dir() / "played.jsonl";
    const ProgramOutput output = playBack(replay, played, {"--profile", recorded.profile()});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    const auto original = fileLines(recorded.dir() / "t.jsonl");
    const auto again = fileLines(played);
    ASSERT_EQ(again.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) ASSERT_EQ(again[i], original[i]) << i;
    // No store opened, no lock taken, no replay written.
    EXPECT_EQ(folderSnapshot(recorded.profile()), before);
}

TEST(ReplayPlayback, PlaysALevelReachedThroughTheMenusAndKeepsTheBestAndLastRuns) {
    // The autopilot plays level 1 twice: a replay of the level holds the menus before it too.
    const OwlrouteRun first("", {"--autopilot", "--levels", "1"});
    const fs::path replays = fs::path(first.profile()) / "replays";
    ASSERT_TRUE(fs::exists(replays / "level-01-best.owlreplay"));
    const ReplayFile::Loaded best = ReplayFile::load(replays / "level-01-best.owlreplay");
    ASSERT_EQ(best.error, "");
    EXPECT_EQ(best.replay.level.level, 0);
    EXPECT_EQ(best.replay.level.outcome, LevelOutcome::Finished);
    EXPECT_GT(best.replay.level.drivenSeconds, 10.0f);
    EXPECT_GT(best.replay.level.startFrame, 0u);
    EXPECT_FALSE(best.replay.level.checkpointTimes.empty());
    EXPECT_GT(best.replay.level.path.size(), 100u);

    const fs::path played = first.dir() / "played.jsonl";
    const ProgramOutput output = playBack(replays / "level-01-best.owlreplay", played);
    ASSERT_EQ(output.exitCode, 0) << output.err;
    const auto original = fileLines(first.dir() / "t.jsonl");
    const auto again = fileLines(played);
    ASSERT_LE(again.size(), original.size());
    ASSERT_GT(again.size(), 100u);
    for (std::size_t i = 0; i < again.size(); ++i) ASSERT_EQ(again[i], original[i]) << i;
}

TEST(ReplayPlayback, KeepsTheLastThreeRunsOfALevel) {
    // Four runs of the level, each a little longer; the newest is last-1.
    TempDir dir;
    const fs::path profile = dir / "p";
    for (int i = 0; i < 4; ++i) {
        std::ofstream(dir / "s.txt") << "wait " << (i + 1) * 0.5 << "\n";
        const ProgramOutput output =
            runProgram({"--headless", "--profile", profile.string(), "--scene", "2", "--script",
                        (dir / "s.txt").string()});
        ASSERT_EQ(output.exitCode, 0) << output.err;
    }
    const fs::path replays = profile / "replays";
    EXPECT_FALSE(fs::exists(replays / "level-01-last-4.owlreplay"));
    EXPECT_FALSE(fs::exists(replays / "level-01-best.owlreplay"));  // none was finished
    // The newest run first: 2 s, then 1.5 s and 1 s of driving scene.
    const float expected[] = {2.0f, 1.5f, 1.0f};
    for (int age = 1; age <= 3; ++age) {
        const ReplayFile::Loaded last =
            ReplayFile::load(replays / ("level-01-last-" + std::to_string(age) + ".owlreplay"));
        ASSERT_EQ(last.error, "") << age;
        EXPECT_EQ(last.replay.level.outcome, LevelOutcome::Left);
        EXPECT_NEAR(last.replay.level.endFrame / 60.0, expected[age - 1], 0.05) << age;
    }
    for (const auto& entry : fs::directory_iterator(replays))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST(ReplayPlayback, AKeyChosenOnTheSettingsPageIsChosenInThePlaybackToo) {
    // The throttle rebound to R in the menu, then level 1 begun: R is taken as the key chosen,
    // not as the respawn key, in the run and in its playback alike.
    const OwlrouteRun recorded(
        "wait 3.1\nclick SettingsButton\nwait 1\nclick DisplaySettingsButton\nwait 1\n"
        "click KeyBindingButton 2\nkey R\nwait 0.5\nclick DisplaySettingsBackButton\nwait 1\n"
        "click SettingsMenuBackButton\nwait 1\nclick SelectLevelButton\nwait 1\n"
        "click LevelMenuNextButton 0\nwait 8\nquit\n",
        {"--ads", "scripted"});
    ASSERT_EQ(recorded.trace.of("text")
                  .where("object", "desktopSettingsMenu/keyBindingButton2/keyBindingButtonLabel2")
                  .last()["value"],
              "THROTTLE: R");
    const fs::path played = recorded.dir() / "played.jsonl";
    const ProgramOutput output =
        playBack(fs::path(recorded.profile()) / "replays" / "level-01-last-1.owlreplay", played);
    ASSERT_EQ(output.exitCode, 0) << output.err;
    const auto original = fileLines(recorded.dir() / "t.jsonl");
    const auto again = fileLines(played);
    ASSERT_EQ(again.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) ASSERT_EQ(again[i], original[i]) << i;
}

}  // namespace
}  // namespace owl::test
