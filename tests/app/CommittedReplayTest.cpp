// A replay committed with the game plays back to its committed trace in every build the suite
// runs (Debug, Release, the sanitizers): the game's run does not depend on the compiler's
// choices. After a change to the game's data or its trace, `tools/record_replay_fixture.sh`
// records both again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/OwlrouteRun.h"

namespace owl::test {
namespace {

namespace fs = std::filesystem;

TEST(CommittedReplay, PlaysLevelOneToItsCommittedTrace) {
    const fs::path data = fs::path(OWL_TEST_DATA_DIR) / "replays";
    TempDir dir;
    const ProgramOutput output =
        runProgram({"--headless", "--replay", (data / "level-01.owlreplay").string(), "--trace",
                    (dir / "t.jsonl").string()});
    ASSERT_EQ(output.exitCode, 0) << output.err
                                  << "(tools/record_replay_fixture.sh records it again)";
    const auto expected = fileLines(data / "level-01.trace.jsonl");
    const auto played = fileLines(dir / "t.jsonl");
    ASSERT_GT(expected.size(), 300u);
    ASSERT_EQ(played.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(played[i], expected[i]) << i;
}

}  // namespace
}  // namespace owl::test
