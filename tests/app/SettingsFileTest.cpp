// The player's settings file: what is written reads back the same, a damaged file gives the
// shipped settings, a bad entry only its own shipped value, and entries of another game are
// kept. Writing goes through a temporary file, so nothing half-written is ever left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/SettingsFile.h"
#include "support/OwlrouteRun.h"
#include "support/TempDir.h"

namespace owl {
namespace {

// Binary mode keeps the bytes as given, and the stream is a temporary, so the file is closed
// before the caller reads it.
void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(SettingsFileTest, WhatIsWrittenReadsBackTheSame) {
    test::TempDir dir;
    const auto file = dir / "owlroute" / "settings.json";  // the folder is made when written
    PlayerSettings s;
    s.fullscreen = true;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    s.vsync = false;
    s.camera = CameraView::Cockpit;
    s.showFrameRate = true;
    s.keys.of(BoundAction::Throttle) = {"I"};
    // An action with no keys must stay without keys when read back, and not be taken for a missing
    // entry that gets its shipped keys.
    s.keys.of(BoundAction::Horn) = {};
    s.keys.of(BoundAction::Pause) = {"Keypad 0", "F10"};
    // An unknown entry is held as JSON text, which is why the string keeps its own quotes inside
    // the value.
    s.otherEntries = {{"subtitles", "\"large\""}};
    std::string error;
    ASSERT_TRUE(SettingsFile::save(file, s, error)) << error;
    const SettingsFile::Read read = SettingsFile::load(file);
    EXPECT_EQ(read.damaged, "");
    EXPECT_TRUE(read.badEntries.empty());
    EXPECT_EQ(read.settings, s);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    // A missing file is the shipped settings, with nothing to say.
    const SettingsFile::Read none = SettingsFile::load(dir / "none.json");
    EXPECT_EQ(none.settings, PlayerSettings{});
    EXPECT_EQ(none.damaged, "");
    EXPECT_TRUE(none.badEntries.empty());
}

// Damage to the file as a whole gives one reason and every setting its shipped value, unlike a bad
// entry in a readable file. The array is valid JSON and is refused for not being an object; the
// last text would be a valid object and is refused for its size alone, as the value by itself
// fills kMaxBytes.
TEST(SettingsFileTest, ADamagedFileGivesTheShippedSettings) {
    test::TempDir dir;
    const struct {
        const char* what;
        std::string text;
        const char* damaged;
    } cases[] = {
        {"cut short", R"({"fullscreen": true, "windowSize": "16)", "not JSON"},
        {"binary", std::string("\0\x01\xff\xfe", 4), "not JSON"},
        {"empty", "", "not JSON"},
        {"an array", "[true]", "not a JSON object"},
        {"too large", "{\"a\": \"" + std::string(SettingsFile::kMaxBytes, 'x') + "\"}",
         "larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(dir / "settings.json", c.text);
        const SettingsFile::Read read = SettingsFile::load(dir / "settings.json");
        EXPECT_EQ(read.damaged, c.damaged);
        EXPECT_EQ(read.settings, PlayerSettings{});
    }
    // A folder where the file should be cannot be read either.
    std::filesystem::create_directories(dir / "folder.json");
    // Only that there is a reason is checked here, not its wording.
    EXPECT_NE(SettingsFile::load(dir / "folder.json").damaged, "");
}

// Each bad entry is named once, and the list is compared in order. Three keys for the brake and an
// unknown key name for the horn get the same message. A bare "V" is taken as a list of one key,
// and the unknown action "fly" is passed over without a message.
TEST(SettingsFileTest, ABadEntryFallsBackAloneAndTheOthersStand) {
    const SettingsFile::Read read = SettingsFile::parse(R"({
        "fullscreen": "yes", "windowSize": "100x50", "vsync": false, "camera": "roof",
        "showFrameRate": true,
        "keys": {"throttle": ["I"], "brake": ["K", "Down", "S"], "horn": ["NoSuchKey"],
                 "camera": "V", "fly": ["Q"]}})");
    EXPECT_EQ(read.damaged, "");
    EXPECT_EQ(read.badEntries,
              (std::vector<std::string>{"fullscreen: expects true or false",
                                        "windowSize: expects \"WIDTHxHEIGHT\" from 320x180",
                                        "camera: expects \"chase\" or \"cockpit\"",
                                        "keys.brake: expects at most two key names",
                                        "keys.horn: expects at most two key names"}));
    const PlayerSettings& s = read.settings;
    const PlayerSettings shipped;
    EXPECT_EQ(s.fullscreen, shipped.fullscreen);
    EXPECT_EQ(s.windowWidth, shipped.windowWidth);
    EXPECT_EQ(s.camera, shipped.camera);
    EXPECT_FALSE(s.vsync);
    EXPECT_TRUE(s.showFrameRate);
    EXPECT_EQ(s.keys.of(BoundAction::Throttle), std::vector<std::string>{"I"});
    EXPECT_EQ(s.keys.of(BoundAction::Camera), std::vector<std::string>{"V"});
    // A refused key list falls back as a whole: the brake does not keep the first two of its three
    // names.
    EXPECT_EQ(s.keys.of(BoundAction::Brake), shipped.keys.of(BoundAction::Brake));
    EXPECT_EQ(s.keys.of(BoundAction::Horn), shipped.keys.of(BoundAction::Horn));
}

TEST(SettingsFileTest, EntriesOfAnotherGameAreKeptAndWrittenBack) {
    const SettingsFile::Read read =
        SettingsFile::parse(R"({"vsync": false, "subtitles": {"size": 2}, "gamma": 1.2})");
    // Two entries and not three: "vsync" is a known setting and must not be kept a second time
    // among the others.
    ASSERT_EQ(read.settings.otherEntries.size(), 2u);
    // The text is parsed again instead of compared, so layout and the order of entries do not
    // matter.
    const auto written = nlohmann::json::parse(SettingsFile::serialize(read.settings));
    EXPECT_EQ(written["subtitles"]["size"], 2);
    EXPECT_EQ(written["gamma"], 1.2);
    EXPECT_EQ(written["vsync"], false);
    // The input has no "keys", yet they are written: saving puts down the shipped keys for actions
    // the player never changed.
    EXPECT_EQ(written["keys"]["throttle"], (nlohmann::json{"Up", "W"}));
}

TEST(SettingsFileTest, AFailedWriteLeavesTheOldFileWhole) {
    test::TempDir dir;
    const auto file = dir / "settings.json";
    std::string error;
    PlayerSettings s;
    s.vsync = false;
    ASSERT_TRUE(SettingsFile::save(file, s, error)) << error;
    // The temporary file's name is taken by a folder, so the new settings cannot be written.
    std::filesystem::create_directories(file.string() + ".tmp");
    // The new value differs from the saved one, so the last check can tell the old file from a new
    // one.
    s.vsync = true;
    EXPECT_FALSE(SettingsFile::save(file, s, error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(SettingsFile::load(file).settings.vsync);
}

TEST(SettingsFileTest, TheFileIsInThePlayersConfigFolder) {
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because setenv may invalidate the pointer from getenv; after this,
    // "before" is only tested for null.
    const std::string kept = before ? before : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(SettingsFile::defaultPath(), "/tmp/cfg/owlroute/settings.json");
    // An empty XDG_CONFIG_HOME counts as unset, so the path falls back to .config in the home
    // folder.
    setenv("XDG_CONFIG_HOME", "", 1);
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(SettingsFile::defaultPath(),
                  std::filesystem::path(home) / ".config" / "owlroute" / "settings.json");
    }
    // The variable belongs to the whole process and later tests would see the change. One that was
    // unset is removed again, not left empty. The checks above are EXPECTs, which carry on after a
    // failure, so this is still reached.
    if (before)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The same file is given as settings and as trace. The program must notice before it opens the
// trace for writing, and exit with 2; the last check reads the file again to show that the
// player's value is still there.
TEST(SettingsFileTest, TheTraceIsRefusedOverTheSettingsFile) {
    test::TempDir dir;
    const auto file = dir / "settings.json";
    write(file, R"({"vsync": false})");
    const auto run = test::runProgram({"--headless", "--profile", (dir / "p").string(),
                                       "--settings", file.string(), "--trace", file.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("would overwrite the player's settings"), std::string::npos) << run.err;
    EXPECT_FALSE(SettingsFile::load(file).settings.vsync);
}

}  // namespace
}  // namespace owl
