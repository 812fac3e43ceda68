// A level run's replay is small: where the autopilot drove it notes that it did rather than the
// steering it wrote each frame, and a player's rare key changes take a few bytes each. Played
// back, the run is the same, line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "support/OwlrouteRun.h"

namespace owl::test {
namespace {

namespace fs = std::filesystem;

long countOf(const Replay& replay, ReplayEvent::Kind kind) {
    return std::count_if(replay.events.begin(), replay.events.end(),
                         [&](const ReplayEvent& e) { return e.kind == kind; });
}

// Plays `replay` back and expects the recorded run's trace, line for line.
void expectSamePlayback(const OwlrouteRun& recorded, const fs::path& replay) {
    const fs::path played = recorded.dir() / "played.jsonl";
    const ProgramOutput output =
        runProgram({"--headless", "--replay", replay.string(), "--trace", played.string()});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    const auto original = fileLines(recorded.dir() / "t.jsonl");
    const auto again = fileLines(played);
    ASSERT_GT(again.size(), 100u);
    ASSERT_LE(again.size(), original.size());
    for (std::size_t i = 0; i < again.size(); ++i) ASSERT_EQ(again[i], original[i]) << i;
}

TEST(ReplayRecorder, NotesThatTheAutopilotDroveAndPlaysItBackTheSame) {
    // The autopilot drives level 1 to its finish: it steers anew every frame.
    const OwlrouteRun recorded("", {"--scene", "2", "--autopilot"});
    const fs::path file = fs::path(recorded.profile()) / "replays" / "level-01-best.owlreplay";
    const ReplayFile::Loaded loaded = ReplayFile::load(file);
    ASSERT_EQ(loaded.error, "");
    const Replay& replay = loaded.replay;
    ASSERT_GT(replay.level.drivenSeconds, 20.0f);
    EXPECT_GT(countOf(replay, ReplayEvent::Kind::AutopilotInput), 0);
    EXPECT_LT(countOf(replay, ReplayEvent::Kind::Driving), 10);
    // A few KB a minute of driving, with the bus's path for a ghost (each frame's steering
    // took some 20 KB a minute).
    const double perMinute = fs::file_size(file) * 60.0 / replay.level.drivenSeconds;
    EXPECT_LT(perMinute, 4000.0);
    expectSamePlayback(recorded, file);
}

TEST(ReplayRecorder, PlaysBackTheAutopilotTakingAndLeavingTheWheel) {
    // The script and the autopilot take turns, the keys among them.
    const OwlrouteRun recorded(R"(wait 11.5
autopilot on
wait 3
autopilot off
drive 1 0.3 1
key R
autopilot on
wait 2
drive 0.5 -0.2 0.5
wait 2
autopilot off
wait 1
quit
)",
                               {"--scene", "2"});
    const fs::path file = fs::path(recorded.profile()) / "replays" / "level-01-last-1.owlreplay";
    const ReplayFile::Loaded loaded = ReplayFile::load(file);
    ASSERT_EQ(loaded.error, "");
    EXPECT_GE(countOf(loaded.replay, ReplayEvent::Kind::Autopilot), 4);
    expectSamePlayback(recorded, file);
}

TEST(ReplayRecorder, APlayersRareChangesTakeAFewBytes) {
    // About 20 s of the level on held keys: the throttle, a turn, the brake pedal.
    const OwlrouteRun recorded(R"(wait 11.5
drive 1 0 4
drive 1 -1 2
drive 1 0 3
drive -1 0 2
drive 1 1 2
key H
drive 1 0 4
quit
)",
                               {"--scene", "2"});
    const fs::path file = fs::path(recorded.profile()) / "replays" / "level-01-last-1.owlreplay";
    const ReplayFile::Loaded loaded = ReplayFile::load(file);
    ASSERT_EQ(loaded.error, "");
    // The path for a ghost is the most of it.
    const double pathBytes = 4.0 * static_cast<double>(loaded.replay.level.path.size());
    EXPECT_LT(static_cast<double>(fs::file_size(file)), 400.0 + pathBytes) << fs::file_size(file);
    expectSamePlayback(recorded, file);
}

TEST(ReplayRecorder, RecordsTheDrivingInputBitForBit) {
    // A steer of -0 is another number than 0 to the game's arithmetic: a playback gives it too.
    const OwlrouteRun recorded("wait 11.5\ndrive 1 0 1\ndrive 1 -0 1\nquit\n", {"--scene", "2"});
    const ReplayFile::Loaded loaded =
        ReplayFile::load(fs::path(recorded.profile()) / "replays" / "level-01-last-1.owlreplay");
    ASSERT_EQ(loaded.error, "");
    EXPECT_TRUE(std::any_of(loaded.replay.events.begin(), loaded.replay.events.end(),
                            [](const ReplayEvent& e) {
                                return e.kind == ReplayEvent::Kind::Driving &&
                                       std::bit_cast<std::uint32_t>(e.value2) == 0x80000000u;
                            }));
}

}  // namespace
}  // namespace owl::test
