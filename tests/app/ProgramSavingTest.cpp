// A run whose store another process keeps locked: the game plays on with the player's values,
// shows that progress is not saved, and ends with one line and its own exit status.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "app/Program.h"
#include "store/SqlitePrefBackend.h"
#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::OwlrouteRun;

TEST(ProgramSavingTest, ARunEndingUnsavedSaysSoAndExitsWithItsStatus) {
    sqlite3* locker = nullptr;
    const OwlrouteRun run(
        "wait 4\nquit\n", {"--pref", "MusicVolume=0.25"}, kExitProgressNotSaved,
        [&](const std::filesystem::path& profile) {
            SqlitePrefBackend::open(profile).backend->write("UnlockLevel", 6);
            const auto file = profile / SqlitePrefBackend::kFileName;
            ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        });
    const std::string& err = run.err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("the run ended with progress not saved"), std::string::npos) << err;
    EXPECT_NE(err.find("database is locked"), std::string::npos) << err;

    // The game went on with the value it could not save, and the menu, hidden as it loads,
    // said it was not saved.
    EXPECT_EQ(run.trace.of("save").values("state"), (std::vector<test::Json>{"failing"}));
    EXPECT_EQ(run.trace.of("active").where("object", "SaveNotice/saveNotice").values("value"),
              (std::vector<test::Json>{false, true}));
    EXPECT_FALSE(
        run.trace.of("volume").where("object", "BG Audio Source").where("value", 0.025).empty());

    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    const auto kept = SqlitePrefBackend::readStored(run.profile());
    EXPECT_EQ(kept.entries.at("UnlockLevel"), PrefValue(6));
    EXPECT_FALSE(kept.entries.contains("MusicVolume"));
}

TEST(ProgramSavingTest, HelpNamesTheExitStatuses) {
    const auto help = test::runProgram({"--help"});
    EXPECT_NE(help.out.find("3 the run ended with progress not saved"), std::string::npos)
        << help.out;
}

}  // namespace
}  // namespace owl
