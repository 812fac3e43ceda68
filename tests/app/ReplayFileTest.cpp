// The replay file reads back what was written, and refuses, with one line and exit 2, every file
// that is cut, damaged, of another game version or data, or that goes another way when played.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ReplayFile.h"
#include "support/OwlrouteRun.h"

namespace owl::test {
namespace {

namespace fs = std::filesystem;

Replay sampleReplay() {
    Replay replay;
    replay.gameVersion = ReplayFile::kGameVersion;
    replay.dataDigest = 0x1234'5678'9abc'def0ull;
    replay.start.seed = 7;
    replay.start.scene = 2;
    replay.start.storedPrefs = {{"SelectedLevel", 3}, {"MusicVolume", 0.25f}};
    replay.start.prefs = {{"SelectedBus", false, 2, 0}};
    replay.level.level = 3;
    replay.level.bus = 2;
    replay.level.engineTorque = 500;
    replay.level.outcome = LevelOutcome::Finished;
    replay.level.drivenSeconds = 41.5f;
    replay.level.startFrame = 10;
    replay.level.endFrame = 300;
    replay.level.checkpointTimes = {12.5f, 30.25f};
    replay.level.path = {{1.0f, 0.5f, -2.0f, 0.1f}, {1.5f, 0.5f, -1.0f, -3.1f}};
    replay.level.endDigest = 99;
    ReplayEvent drive;
    drive.frame = 20;
    drive.kind = ReplayEvent::Kind::Driving;
    drive.value = 0.75f;
    drive.value2 = -0.125f;
    ReplayEvent press;
    press.frame = 20;
    press.kind = ReplayEvent::Kind::Press;
    press.index = 4;
    press.words = "PauseButton";
    ReplayEvent quit;
    quit.frame = 300;
    quit.kind = ReplayEvent::Kind::Quit;
    replay.events = {drive, press, quit};
    return replay;
}

TEST(ReplayFile, ReadsBackWhatItWrote) {
    const Replay replay = sampleReplay();
    const ReplayFile::Decoded decoded = ReplayFile::decode(ReplayFile::encode(replay));
    ASSERT_EQ(decoded.error, "");
    const Replay& back = decoded.replay;
    EXPECT_EQ(back.start.storedPrefs, replay.start.storedPrefs);
    ASSERT_EQ(back.start.prefs.size(), 1u);
    EXPECT_EQ(back.start.prefs[0].intValue, 2);
    EXPECT_EQ(back.level.level, 3);
    EXPECT_EQ(back.level.checkpointTimes, replay.level.checkpointTimes);
    ASSERT_EQ(back.level.path.size(), 2u);
    EXPECT_NEAR(back.level.path[1].z, -1.0f, 0.01f);
    EXPECT_NEAR(back.level.path[1].yaw, -3.1f, 0.001f);
    ASSERT_EQ(back.events.size(), 3u);
    EXPECT_EQ(back.events[0].value2, -0.125f);
    EXPECT_EQ(back.events[1].words, "PauseButton");
    EXPECT_EQ(back.events[2].frame, 300u);
}

// The bytes of `replay` made by `damage`, with the checksum made to fit again when `reseal`.
std::string damaged(const std::function<void(std::string&)>& damage, bool reseal) {
    std::string bytes = ReplayFile::encode(sampleReplay());
    damage(bytes);
    if (reseal && bytes.size() >= 8) {
        bytes.resize(bytes.size() - 8);
        const std::uint64_t sum = ReplayFile::checksum(bytes);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
    }
    return bytes;
}

TEST(ReplayFile, RefusesEveryDamagedFile) {
    const auto versionAt = [](std::string& b) { return b.find("Owl Route"); };
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
        bool reseal;
        const char* says;
    } cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, false, "not a replay"},
        {"not a replay", [](std::string& b) { b = "{\"kind\":\"scene\"}\n" + b; }, false,
         "not a replay"},
        {"cut after the header", [](std::string& b) { b.resize(20); }, false, "damaged"},
        {"cut by one byte", [](std::string& b) { b.pop_back(); }, false, "damaged"},
        {"cut and sealed", [](std::string& b) { b.erase(b.size() - 12, 4); }, true, "damaged"},
        {"a byte changed", [](std::string& b) { b[b.size() / 2] ^= 0x20; }, false, "damaged"},
        {"a byte more", [](std::string& b) { b.insert(b.size() - 8, 1, '\0'); }, true,
         "more after its end"},
        {"another version", [&](std::string& b) { b[versionAt(b) + 10] = '0'; }, false,
         "another game version"},
        {"an input of no known kind", [](std::string& b) { b[b.size() - 8 - 1] = 0x7f; }, true,
         "no known kind"},
    };
    for (const auto& c : cases) {
        const ReplayFile::Decoded decoded = ReplayFile::decode(damaged(c.damage, c.reseal));
        EXPECT_NE(decoded.error.find(c.says), std::string::npos) << c.what << ": " << decoded.error;
    }
}

TEST(ReplayFile, TheProgramRefusesABadReplayWithOneLine) {
    // A real recording, then copies of it damaged in each way.
    const DrivingRun recorded("wait 2\n");
    const fs::path good = fs::path(recorded.profile()) / "replays" / "level-01-last-1.owlreplay";
    const std::string bytes = readWholeFile(good);
    ASSERT_FALSE(bytes.empty());
    const ReplayFile::Decoded read = ReplayFile::decode(bytes);
    ASSERT_EQ(read.error, "");
    const auto rewritten = [&](const std::function<void(Replay&)>& change) {
        Replay replay = read.replay;
        change(replay);
        return ReplayFile::encode(replay);
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2), "damaged"},
        {"another version",
         rewritten([](Replay& r) { r.gameVersion = "Owl Route 1.6, replay format 1"; }),
         "another game version"},
        {"other data", rewritten([](Replay& r) { r.dataDigest ^= 1; }), "other game data"},
        {"another end", rewritten([](Replay& r) { r.level.endDigest ^= 1; }), "went another way"},
        {"a press of a button that is not there", rewritten([](Replay& r) {
             ReplayEvent press;
             press.frame = 30;
             press.kind = ReplayEvent::Kind::Press;
             press.index = 100000;
             press.words = "PauseButton";
             r.events.insert(std::upper_bound(r.events.begin(), r.events.end(), press,
                                              [](const ReplayEvent& a, const ReplayEvent& b) {
                                                  return a.frame < b.frame;
                                              }),
                             press);
         }),
         "went another way"},
    };
    for (const auto& c : cases) {
        const fs::path file = recorded.dir() / "bad.owlreplay";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const ProgramOutput output = runProgram({"--headless", "--replay", file.string()});
        EXPECT_EQ(output.exitCode, 2) << c.what;
        EXPECT_EQ(std::count(output.err.begin(), output.err.end(), '\n'), 1)
            << c.what << output.err;
        EXPECT_EQ(output.err.rfind("owlroute: " + file.string() + ": ", 0), 0u) << output.err;
        EXPECT_NE(output.err.find(c.says), std::string::npos) << c.what << ": " << output.err;
    }
}

}  // namespace
}  // namespace owl::test
