// owlroute's command line, scripts and the preference dump, end to end.
#include <gtest/gtest.h>

#include <fstream>

#include "app/CommandLine.h"
#include "shell/PrefKeys.h"
#include "support/OwlrouteRun.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using test::OwlrouteRun;
using test::runProgram;
using test::TempDir;

// Returns the path as text so that a call can stand directly inside an argument list. The stream
// is closed before the return, so the file is complete by then. An existing file is replaced.
std::string writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path.string();
}

// Follows one value through the trace, the store and the dump. The script only quits, so the game
// has no time to store keys of its own.
TEST(ProgramTest, APrefGivenOnTheCommandLineIsStoredTracedAndPrinted) {
    const OwlrouteRun run("# nothing but leave\nquit\n", {"--pref", "UnlockLevel=5"});
    ASSERT_EQ(run.exitCode(), 0) << run.err();
    EXPECT_EQ(run.trace.of("pref").where("key", "UnlockLevel").where("value", 5).count(), 1u);
    // A second run reads the store the first one left. The exact match also shows that keys never
    // stored are left out, not printed with their defaults.
    auto dump = runProgram({"--profile", run.profile(), "--print-prefs"});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.out, "{\"UnlockLevel\":5}\n");
}

// The keys are given out of order, SFXVolume first, so the sorted output cannot come from the
// order of the arguments. A float that is whole prints without a fraction: MusicVolume=1 gives 1,
// while 0.5 stays 0.5.
TEST(ProgramTest, PrintPrefsSortsKeysAndKeepsFloatsFloats) {
    TempDir dir;
    const auto profile = (dir / "p").string();
    auto run = runProgram({"--headless", "--profile", profile, "--pref", "SFXVolume=0.5", "--pref",
                           "Level0Finished=1", "--pref", "MusicVolume=1", "--max-seconds", "0.1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(runProgram({"--profile", profile, "--print-prefs"}).out,
              "{\"Level0Finished\":1,\"MusicVolume\":1,\"SFXVolume\":0.5}\n");
}

// Both ends of a range belong to it: 14 is taken for SelectedLevel here, while 15 is refused in
// the table of bad input below. HitsAllowed takes a negative number, unlike RemoveAdsAdCounter.
TEST(ProgramTest, TheEdgesOfEachKeysRangeAreTaken) {
    TempDir dir;
    const auto run = runProgram({"--headless", "--profile", (dir / "p").string(), "--max-seconds",
                                 "0.1", "--pref", "SelectedLevel=14", "--pref", "UnlockLevel=0",
                                 "--pref", "MusicVolume=0", "--pref", "SFXVolume=1", "--pref",
                                 "Bus3Upgraded=3", "--pref", "HitsAllowed=-5"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(ProgramTest, ListPrefsNamesEveryKeyWithItsTypeDefaultAndRangeAndHowLevelsCount) {
    const auto run = runProgram({"--list-prefs"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The expected keys come from the program's own list, so a new key is checked without touching
    // this test. The search text starts with a newline and ends with a space, so a name matches
    // only at the start of a line and never as the beginning of a longer name.
    for (const PrefKey& key : listedPrefKeys()) {
        // One line per key: name, type, default, range.
        const auto at = run.out.find("\n  " + std::string(key.name) + " ");
        // Must stop the test here: npos + 1 wraps to 0, and the checks below would then look at
        // the first line of the output.
        ASSERT_NE(at, std::string::npos) << key.name;
        // Cuts out the key's line without its newlines. With the newline before it at 10 and the
        // next at 30, this takes 19 characters from 11, up to and including 29.
        const std::string line = run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(key.type == PrefType::Int ? " int " : " float "), std::string::npos)
            << line;
        EXPECT_NE(line.find(prefRangeText(key)), std::string::npos) << line;
    }
    EXPECT_NE(run.out.find("--levels counts from 1"), std::string::npos);
    const auto help = runProgram({"--help"});
    EXPECT_NE(help.out.find("--list-prefs"), std::string::npos);
    EXPECT_NE(help.out.find("count from 0"), std::string::npos);
}

// OWL_VERSION has to be a string literal, as it is joined to its neighbours when compiled. The
// whole output is compared, so nothing else may be printed.
TEST(ProgramTest, VersionPrintsTheGamesNameAndVersion) {
    const auto run = runProgram({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "owlroute " OWL_VERSION "\n");
}

// Each case adds one bad argument to a good command line. The good --pref comes first, so a
// program that stored values while still reading its arguments would leave a profile behind.
TEST(ProgramTest, BadInputIsRefusedWithExitTwoBeforeTheStoreIsTouched) {
    TempDir dir;
    const auto profile = (dir / "p").string();
    const auto badScript = writeFile(dir / "bad.txt", "wait 1\nfly to the moon\nad nimbo go\n");
    // Well-formed JSON with a field left out: the message has to give the dotted path of the
    // field, not a parse error.
    const auto badAds = writeFile(dir / "ads.json", "{\"Ad_Ids\": {}}");
    // Each message is only a part of the expected line. Long values are cut: of 5000 nines, 57 are
    // echoed and followed by "...", which makes 60 characters. A control byte such as 0x1B is
    // echoed as the four characters \x1B.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--pref", "NoSuchKey=1"}, "unknown key \"NoSuchKey\""},
        {{"--pref", "UnlockLevel=high"}, "whole number"},
        {{"--pref", "SFXVolume=loud"}, "number"},
        {{"--pref", "UnlockLevel"}, "KEY=VALUE"},
        {{"--network", "sometimes"}, "--network"},
        {{"--screen", "wide"}, "--screen"},
        {{"--script", (dir / "missing.txt").string()}, "missing.txt"},
        {{"--script", badScript}, "line 2: unknown command \"fly\""},
        {{"--script", writeFile(dir / "up.txt", "screenshot ../menu\n")},
         "line 1: screenshot: NAME"},
        {{"--script", writeFile(dir / "two.txt", "screenshot a b\n")}, "screenshot NAME"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--ads-config", badAds}, "ads.json: field \"Ad_Ids.admobAppId\" is missing"},
        // What the command line echoes is printable and short.
        {{"--levels", "\x1b[2J\xff"}, "got \"\\x1B[2J\\xFF\""},
        {{"--pref", "UnlockLevel=" + std::string(5000, '9')},
         "holds a whole number, got \"" + std::string(57, '9') + "...\""},
        {{"--no-such\x07"}, "--no-such\\x07"},
        // A value of the right type outside its key's range, refused the same way.
        {{"--pref", "SelectedLevel=15"}, "\"SelectedLevel\" holds 0 to 14, got \"15\""},
        {{"--pref", "UnlockLevel=-1"}, "\"UnlockLevel\" holds 0 to 14"},
        {{"--pref", "SelectedBus=3"}, "\"SelectedBus\" holds 0 to 2"},
        {{"--pref", "Bus2Upgraded=4"}, "\"Bus2Upgraded\" holds 0 to 3"},
        {{"--pref", "MusicVolume=1.01"}, "\"MusicVolume\" holds 0 to 1"},
        {{"--pref", "Level3Finished=2"}, "\"Level3Finished\" holds 0 to 1"},
        {{"--pref", "RemoveAdsAdCounter=-3"}, "\"RemoveAdsAdCounter\" holds 0 or more"},
        {{"--max-seconds", "-1"}, "--max-seconds must be above 0, got \"-1\""},
        {{"--max-seconds", "0"}, "--max-seconds must be above 0"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless", "--profile", profile, "--pref",
                                      "UnlockLevel=3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = runProgram(args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // One newline means one line: the program stops at a single complaint and adds no usage
        // text.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // 300 characters and the newline that ends them.
        EXPECT_LE(run.err.size(), 301u) << run.err;
        // The cases share this path, so a profile created by one would fail the later ones as
        // well.
        EXPECT_FALSE(std::filesystem::exists(profile)) << c.message;
    }
}

TEST(ProgramTest, AnOutputPathThatCannotBeWrittenIsEchoedPrintable) {
    TempDir dir;
    // The folder in the trace's path is never created, so opening the file fails. Its name holds a
    // raw escape byte, which a terminal would obey if it were echoed as it is.
    auto run = runProgram({"--headless", "--profile", (dir / "p").string(), "--trace",
                           (dir / "no\x1b[31mdir" / "t.jsonl").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot write the trace to "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no\\x1B[31mdir/t.jsonl"), std::string::npos) << run.err;
    // Finding the escaped form does not rule out a raw copy elsewhere in the message, so that is
    // checked separately.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
}

TEST(ProgramTest, ACommandThatCannotBeCarriedOutIsAnErrorLineAndTheRunGoesOn) {
    // The first three commands fail, each for its own reason. The rest can only work if the script
    // carries on after them: the wait reaches the menu, and the exit menu then quits the game.
    const OwlrouteRun run(
        "click NoSuchHandler\n"
        "slide noSlider 0.5\n"
        "screenshot menu\n"
        "wait 3.1\n"
        "click OpenExitMenu\n"
        "click ExitMenuYesButton\n"
        "wait 100\n");
    // Failed commands go to the trace as errors and leave the exit status at 0, unlike a script
    // that cannot be parsed, which gives 2.
    ASSERT_EQ(run.exitCode(), 0) << run.err();
    const auto errors = run.trace.of("error");
    for (const char* text : {"click NoSuchHandler: no active button is bound to it",
                             "slide noSlider: no active slider of that name",
                             "screenshot menu: there is no window in a headless run"})
        EXPECT_EQ(errors.where("text", text).count(), 1u) << text;
    // Scene 1 loads during the wait, after the failed commands, which shows that the game kept
    // running.
    EXPECT_FALSE(run.trace.of("scene").where("index", 1).empty());
    EXPECT_FALSE(run.trace.of("quit").empty());
    // The quit ended the run long before the 100 s wait.
    EXPECT_TRUE(run.trace.all().atLeast("t", 5).empty());
}

// Help is a successful run: it exits 0 and prints to standard output, where refusals use the error
// stream. Only the presence of each option is checked, so the wording and order are free to
// change.
TEST(ProgramTest, HelpListsTheOptions) {
    auto run = runProgram({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--headless", "--profile", "--pref", "--script", "--trace",
                               "--print-prefs", "--max-seconds", "--seed"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace owl
