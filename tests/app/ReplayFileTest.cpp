// The replay file reads back what was written, and refuses, with one line and exit 2, every file
// that is cut, damaged, of another game version or data, or that goes another way when played.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ReplayFile.h"
#include "support/OwlrouteRun.h"

namespace owl::test {
namespace {

namespace fs = std::filesystem;

// A small replay that encodes and decodes without error; the tests below copy or damage it. Its
// inputs stand in frame order, and the quit comes on the level's end frame, 300.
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
    // The press shares frame 20 with the driving input before it, so reading back also has to keep
    // the order within a frame.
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
    // Decoding reports a failure through its error text, so the text is checked before anything in
    // the replay is looked at.
    const ReplayFile::Decoded decoded = ReplayFile::decode(ReplayFile::encode(replay));
    ASSERT_EQ(decoded.error, "");
    const Replay& back = decoded.replay;
    EXPECT_EQ(back.start.storedPrefs, replay.start.storedPrefs);
    ASSERT_EQ(back.start.prefs.size(), 1u);
    EXPECT_EQ(back.start.prefs[0].intValue, 2);
    EXPECT_EQ(back.level.level, 3);
    EXPECT_EQ(back.level.checkpointTimes, replay.level.checkpointTimes);
    ASSERT_EQ(back.level.path.size(), 2u);
    // Unlike the inputs, the path is compared with a tolerance: a centimetre-sized 0.01 for the
    // place and 0.001 for the yaw. The exact floats are not promised back.
    EXPECT_NEAR(back.level.path[1].z, -1.0f, 0.01f);
    EXPECT_NEAR(back.level.path[1].yaw, -3.1f, 0.001f);
    ASSERT_EQ(back.events.size(), 3u);
    EXPECT_EQ(back.events[0].value2, -0.125f);
    EXPECT_EQ(back.events[1].words, "PauseButton");
    EXPECT_EQ(back.events[2].frame, 300u);
}

// Plain == takes 0 and -0 for equal, which would hide a lost sign. Comparing the bits tells them
// apart.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Sixty rounds of four inputs on one frame, 240 in all, which mix the odd values below with
// repeated frames and long gaps.
TEST(ReplayFile, ReadsBackEveryInputBitForBit) {
    // A pad's stick in 32767ths, keys, the autopilot's steering, a -0 and a tiny number, frame
    // lengths of the desktop's clock and others, and long waits between inputs.
    const float axes[] = {0.0f,
                          1.0f,
                          -1.0f,
                          12345 / 32767.0f,
                          -32768 / 32767.0f,
                          -0.18022042f,
                          -0.1804955f,
                          -0.0f,
                          1e-40f,
                          0.5f,
                          std::nextafter(1.0f, 2.0f),
                          3.0f};
    // 16'666'667 / 1e9 and 1 / 60.0 differ by less than a nanosecond but are different doubles, so
    // rounding one to the other would show. The zeros at both ends give two equal lengths in a
    // row, at i = 6 and 7.
    const double lengths[] = {0.0, 16'666'667 / 1e9, 16'701'002 / 1e9, 1 / 60.0, 0.1, 1.0, 0.0};
    Replay replay = sampleReplay();
    // The sample's inputs reach frame 300, while the new ones start at 40; keeping them would
    // break the frame order.
    replay.events.clear();
    std::uint32_t frame = 0;
    using K = ReplayEvent::Kind;
    for (int i = 0; i < 60; ++i) {
        // There are 12 values, and 7 shares no factor with 12, so twelve rounds take an axis
        // through all of them. For i = 1 the throttle is entry 7 (-0), the brake entry 10 (just
        // above 1) and the steer entry 1 (1.0).
        const auto axis = [&](int k) { return axes[(i * 7 + k * 3) % std::size(axes)]; };
        // The frames run 40, 41, 43, 43, 44, 84 and so on: they stand still at i = 3 and jump by
        // 40 on each fifth round, but do not go back.
        frame += i % 5 == 0 ? 40u : i % 3;
        ReplayEvent e;
        e.frame = frame;
        e.kind = K::Player;
        e.player.throttle = axis(0);
        e.player.brake = axis(1);
        e.player.steer = axis(2);
        e.player.horn = i % 2;
        e.player.camera = i % 7 == 0;
        e.player.focusLost = i % 11 == 0;
        replay.events.push_back(e);
        ReplayEvent drive;  // the devices' input handed on, or something else
        drive.frame = frame;
        drive.kind = K::Driving;
        // In two rounds of three the driving input is the player's own, clamped: at i = 5 a
        // throttle of 3.0 gives 1.0. In the third it differs: at i = 0 the throttle is 0 but the
        // value here is 0.5. Both relations have to survive the encoding.
        drive.value = i % 3 ? std::clamp(axis(0), -1.0f, 1.0f) : axis(3);
        drive.value2 = i % 3 ? std::clamp(axis(2), -1.0f, 1.0f) : axis(4);
        drive.flag = i % 4 == 0;
        replay.events.push_back(drive);
        ReplayEvent length;
        length.frame = frame;
        length.kind = K::FrameSeconds;
        length.seconds = lengths[i % std::size(lengths)];
        replay.events.push_back(length);
        ReplayEvent autopilot;
        autopilot.frame = frame;
        autopilot.kind = i % 2 ? K::Autopilot : K::AutopilotInput;
        // Odd rounds switch the autopilot on and off in turn: on at i = 1, off at 3, on at 5. The
        // even rounds' inputs leave the flag false.
        autopilot.flag = i % 4 == 1;
        replay.events.push_back(autopilot);
    }
    // The last input is on frame 528, past the sample's end at 300, so the end moves with it.
    replay.level.endFrame = frame;
    const ReplayFile::Decoded decoded = ReplayFile::decode(ReplayFile::encode(replay));
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.replay.events.size(), replay.events.size());
    // All fields are compared whatever the kind, so those a kind leaves unset must come back at
    // their defaults too.
    for (std::size_t i = 0; i < replay.events.size(); ++i) {
        const ReplayEvent &a = replay.events[i], &b = decoded.replay.events[i];
        ASSERT_EQ(b.frame, a.frame) << i;
        ASSERT_EQ(b.kind, a.kind) << i;
        EXPECT_TRUE(sameBits(b.value, a.value) && sameBits(b.value2, a.value2)) << i;
        EXPECT_EQ(b.flag, a.flag) << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(b.seconds), std::bit_cast<std::uint64_t>(a.seconds))
            << i;
        EXPECT_TRUE(sameBits(b.player.throttle, a.player.throttle) &&
                    sameBits(b.player.brake, a.player.brake) &&
                    sameBits(b.player.steer, a.player.steer))
            << i;
        EXPECT_EQ(b.player.horn, a.player.horn) << i;
        EXPECT_EQ(b.player.camera, a.player.camera) << i;
        EXPECT_EQ(b.player.focusLost, a.player.focusLost) << i;
    }
}

// The bytes of `replay` made by `damage`, with the checksum made to fit again when `reseal`.
std::string damaged(const std::function<void(std::string&)>& damage, bool reseal) {
    std::string bytes = ReplayFile::encode(sampleReplay());
    damage(bytes);
    // The last 8 bytes are the checksum of all those before them. The size test keeps the
    // subtraction from wrapping round on shorter data.
    if (reseal && bytes.size() >= 8) {
        bytes.resize(bytes.size() - 8);
        const std::uint64_t sum = ReplayFile::checksum(bytes);
        // The lowest byte goes first: a sum of 0x0102 is written as 02, 01 and six zeros.
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
    }
    return bytes;
}

TEST(ReplayFile, RefusesEveryDamagedFile) {
    // The name is nine characters and a space follows, so ten past this place is the first
    // character of the version number.
    const auto versionAt = [](std::string& b) { return b.find("Owl Route"); };
    // Resealed cases have a checksum that fits, so the contents themselves must give them away.
    // The changed version is left unsealed and must still be named as such, so the version is
    // looked at before the checksum.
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
        {"an input of no known kind",
         [](std::string& b) {
             // This replaces the bytes with a fresh encoding, whose checksum already fits, so no
             // reseal is needed.
             Replay replay = sampleReplay();
             replay.events.back().kind = static_cast<ReplayEvent::Kind>(0x7f);
             b = ReplayFile::encode(replay);
         },
         false, "no known kind"},
    };
    for (const auto& c : cases) {
        const ReplayFile::Decoded decoded = ReplayFile::decode(damaged(c.damage, c.reseal));
        // An empty error fails here too, since none of the expected texts is empty. The case's
        // name tells which one failed.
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
    // Each copy differs from the good recording in what `change` does and is encoded anew with a
    // fitting checksum, so the refusal has to come from that change.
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
        {"the format before",
         std::string("OWLREPLAY\x1e") + "Owl Route 1.7, replay format 2" + std::string(40, '\x01'),
         "another game version"},
        {"other data", rewritten([](Replay& r) { r.dataDigest ^= 1; }), "other game data"},
        {"another end", rewritten([](Replay& r) { r.level.endDigest ^= 1; }), "went another way"},
        {"a press of a button that is not there", rewritten([](Replay& r) {
             ReplayEvent press;
             // Half a second into a two-second run at 60 frames a second, so playback gets to the
             // press before the end.
             press.frame = 30;
             press.kind = ReplayEvent::Kind::Press;
             press.index = 100000;
             press.words = "PauseButton";
             // The press goes after any inputs of frame 30 and before later ones. The search
             // relies on the inputs being sorted by frame, and the insertion keeps them so.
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
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the program opens it. Binary mode keeps newline bytes as they are.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const ProgramOutput output = runProgram({"--headless", "--replay", file.string()});
        EXPECT_EQ(output.exitCode, 2) << c.what;
        // Exactly one newline: the message is a whole line and nothing else is printed to the
        // error output.
        EXPECT_EQ(std::count(output.err.begin(), output.err.end(), '\n'), 1)
            << c.what << output.err;
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the line begins with the program's name and the file's path.
        EXPECT_EQ(output.err.rfind("owlroute: " + file.string() + ": ", 0), 0u) << output.err;
        EXPECT_NE(output.err.find(c.says), std::string::npos) << c.what << ": " << output.err;
    }
}

}  // namespace
}  // namespace owl::test
