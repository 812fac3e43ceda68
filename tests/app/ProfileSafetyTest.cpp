// A run never writes over what it reads, one game at a time plays a profile, and printing the
// stored progress only reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/ProfileLock.h"
#include "support/OwlrouteRun.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using test::runProgram;
using test::TempDir;

// Binary mode keeps the comparison byte for byte. A file that cannot be opened reads as an empty
// string, so a match with known text also shows that the file is still there.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProfileSafetyTest, OutputsPointingAtInputsAreRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const auto profile = dir / "p";
    // A real run makes the profile first, so the cases below have stored progress to aim at.
    ASSERT_EQ(runProgram({"--headless", "--profile", profile.string(), "--pref", "UnlockLevel=4",
                          "--max-seconds", "0.1"})
                  .exitCode,
              0);
    const auto store = profile / "prefs.sqlite3";
    const std::string saved = bytesOf(store);
    const auto script = dir / "s.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // program reads it.
    std::ofstream(script) << "wait 0.1\nquit\n";
    // The path with "." in it names the same store spelled differently, so comparing the paths as
    // plain text would miss it. The last two cases aim a folder of outputs, not a single file, at
    // the inputs.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--trace", store.string()}, "would overwrite the player's stored progress"},
        {{"--trace", (profile / "." / "prefs.sqlite3").string()}, "would overwrite"},
        {{"--trace", script.string(), "--script", script.string()}, "would overwrite the script"},
        {{"--trace", OWL_ASSETS_DIR "/levels.json"}, "would overwrite a data file"},
        {{"--screenshots", profile.string()}, "is the folder of the player's stored progress"},
        {{"--screenshots", OWL_ASSETS_DIR}, "is the folder of a data file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--profile", profile.string(),
                                         "--max-seconds", "0.1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = runProgram(args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Compared after the whole table has run, so a write by any one case shows here.
    EXPECT_EQ(bytesOf(store), saved);
    EXPECT_EQ(bytesOf(script), "wait 0.1\nquit\n");
}

TEST(ProfileSafetyTest, ASecondGameOnAProfileInUseRefusesAndWritesNothing) {
    TempDir dir;
    const auto profile = dir / "p";
    // The lock lives until the test ends, so the profile stays in use throughout the run below.
    const ProfileLock firstGame(profile);
    ASSERT_FALSE(firstGame.heldElsewhere());
    const auto run = runProgram({"--headless", "--profile", profile.string(), "--pref",
                                 "UnlockLevel=9", "--max-seconds", "0.1"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("is in use by another game"), std::string::npos) << run.err;
    // Holding the lock creates no store, and a run that got past it would have made one to keep
    // UnlockLevel=9.
    EXPECT_FALSE(std::filesystem::exists(profile / "prefs.sqlite3"));
}

TEST(ProfileSafetyTest, PrintingPrefsOnlyReadsAndRefusesWhatItCannotRead) {
    TempDir dir;
    const auto nobody = dir / "nobody";
    const auto missing = runProgram({"--profile", nobody.string(), "--print-prefs"});
    EXPECT_EQ(missing.exitCode, 2);
    // Asking about a profile that does not exist must not create its folder.
    EXPECT_FALSE(std::filesystem::exists(nobody));

    const auto damaged = dir / "damaged";
    std::filesystem::create_directories(damaged);
    // Seven bytes that are no SQLite database. They must still be there afterwards, so a failed
    // read neither repairs nor replaces the file.
    std::ofstream(damaged / "prefs.sqlite3") << "garbage";
    EXPECT_EQ(runProgram({"--profile", damaged.string(), "--print-prefs"}).exitCode, 2);
    EXPECT_EQ(bytesOf(damaged / "prefs.sqlite3"), "garbage");

    // An empty value is still a value given to the option, and is refused by name instead of
    // falling back to some other folder.
    const auto empty = runProgram({"--profile", "", "--print-prefs"});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("--profile needs the name of a folder"), std::string::npos);
}

}  // namespace
}  // namespace owl
