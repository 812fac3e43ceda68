// A level with a best run is raced against its ghost: the readout says at each checkpoint how
// far ahead or behind the best run the player is, a playback races the same ghost, and with the
// ghost switched off ("GhostBus" 0) the run is as if there were no best run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/OwlrouteRun.h"

namespace owl::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReadout = "Canvas/topUI/ghostTimeText";

TEST(GhostRace, RacesTheBestRunAndAPlaybackRacesTheSameGhost) {
    // The first run of level 1 becomes its best; the second races it.
    const OwlrouteRun first("", {"--scene", "2", "--autopilot"});
    EXPECT_EQ(first.trace.of("text").where("object", kReadout).count(), 0u);
    ASSERT_TRUE(fs::exists(fs::path(first.profile()) / "replays" / "level-01-best.owlreplay"));
    const auto copyBest = [&](const fs::path& profile) {
        fs::create_directories(profile / "replays");
        fs::copy_file(fs::path(first.profile()) / "replays" / "level-01-best.owlreplay",
                      profile / "replays" / "level-01-best.owlreplay");
    };

    const OwlrouteRun raced("", {"--scene", "2", "--autopilot"}, 0, copyBest);
    // The same driver at the same pace: level with the ghost at every checkpoint.
    const auto readouts = raced.trace.of("text").where("object", kReadout).values("value");
    ASSERT_FALSE(readouts.empty());
    for (const auto& line : readouts) EXPECT_EQ(line.get<std::string>(), "LEVEL WITH YOUR BEST");

    const fs::path played = raced.dir() / "played.jsonl";
    const ProgramOutput output =
        runProgram({"--headless", "--replay",
                    (fs::path(raced.profile()) / "replays" / "level-01-last-1.owlreplay").string(),
                    "--trace", played.string()});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    EXPECT_EQ(readWholeFile(played), readWholeFile(raced.dir() / "t.jsonl"));

    // Switched off, the run is the first run's own.
    const OwlrouteRun off("", {"--scene", "2", "--autopilot", "--pref", "GhostBus=0"}, 0, copyBest);
    EXPECT_EQ(off.trace.of("text").where("object", kReadout).count(), 0u);
    EXPECT_EQ(off.trace.of("text").count(), first.trace.of("text").count());
}

}  // namespace
}  // namespace owl::test
