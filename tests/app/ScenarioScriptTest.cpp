// A scenario script is checked whole before the run: its size, its length, every command and
// the bounds of `wait`, `frames` and `drive`; a refusal is one printable line.
#include <gtest/gtest.h>

#include <fstream>

#include "app/ScenarioScript.h"
#include "scenes/DataLimits.h"
#include "support/OwlrouteRun.h"
#include "support/TempDir.h"

namespace owl {
namespace {

// Builds a script of an exact number of lines, so a case can sit right on the line bound.
std::string repeated(const std::string& line, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += line;
    return text;
}

// An accepted script must give an empty error and a refused one the exact text. Refusals about one
// command start with their line number, while those about the script as a whole, its lines or its
// bytes, carry none. 20000 note lines pass although the text ends in a newline, so the empty rest
// after it is not counted; adding "quit" makes 20001.
TEST(ScenarioScriptTest, BoundsAreAcceptedAndOneStepPastThemRefused) {
    const struct {
        std::string script;
        std::string error;  // empty: accepted
    } cases[] = {
        {"wait 3600\nframes 1000000\ndrive 1 0 3600\n", ""},
        {"wait 3600.5", "line 1: wait: SECONDS must be a number from 0 to 3600"},
        {"wait 10000000", "line 1: wait: SECONDS must be a number from 0 to 3600"},
        {"frames 1000001", "line 1: frames: N must be a whole number from 0 to 1000000"},
        {"drive 1 0 4000", "line 1: drive: SECONDS must be a number from 0 to 3600"},
        {repeated("# a note\n", limits::kScriptLines), ""},
        {repeated("# a note\n", limits::kScriptLines) + "quit\n", "holds more than 20000 lines"},
        {std::string(limits::kScriptBytes + 1, ' '), "is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        // The name of a case is cut to 40 characters because one of the scripts is over a megabyte
        // long.
        SCOPED_TRACE(c.script.substr(0, 40));
        EXPECT_EQ(parseScenarioScript(c.script).error, c.error);
    }
}

TEST(ScenarioScriptTest, ARefusedLineIsEscapedAndCut) {
    // The quoted name ends at the first space, so "now" is left out, and each unprintable byte
    // becomes \x and two capital hex digits.
    EXPECT_EQ(parseScenarioScript("wait 1\n\x1b[31mfly\xff\xfe now\n").error,
              "line 2: unknown command \"\\x1B[31mfly\\xFF\\xFE\"");
    // The length of 8 is given because a plain literal would end at the zero byte and leave just
    // "wait", a known command.
    EXPECT_EQ(parseScenarioScript(std::string("wait\0 1\n", 8)).error,
              "line 1: unknown command \"wait\\x00\"");
    // A long name is cut to 57 characters and three dots, 60 in all.
    const std::string longName = parseScenarioScript(std::string(100000, 'z')).error;
    EXPECT_EQ(longName, "line 1: unknown command \"" + std::string(57, 'z') + "...\"");
}

TEST(ScenarioScriptTest, AnEndlessFileIsReadOnlyUpToTheBound) {
    // Reading /dev/zero never reaches an end, so this call returns only because the loader stops
    // by itself once past the byte bound.
    const ParsedScript endless = loadScenarioScript("/dev/zero");
    EXPECT_EQ(endless.error, "/dev/zero: is larger than 1048576 bytes");
    EXPECT_TRUE(endless.commands.empty());
    test::TempDir dir;
    // The escape character is in the file's name here: the path in front of the message must be
    // made printable too.
    const auto file = dir / "script\x1b.txt";
    std::ofstream(file) << "fly\n";
    EXPECT_EQ(loadScenarioScript(file.string()).error,
              (dir / "script\\x1B.txt").string() + ": line 1: unknown command \"fly\"");
}

TEST(ScenarioScriptTest, TheProgramRefusesAnEndlessScriptWithOneLine) {
    test::TempDir dir;
    const auto run = test::runProgram(
        {"--headless", "--profile", (dir / "p").string(), "--script", "/dev/zero"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "owlroute: /dev/zero: is larger than 1048576 bytes\n");
    // A refused script leaves no trace on disk: the profile folder named on the command line is
    // not even created.
    EXPECT_FALSE(std::filesystem::exists(dir / "p"));
}

}  // namespace
}  // namespace owl
