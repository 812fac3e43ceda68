// The preference store on disk: durability, restarts, damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>

#include "store/SqlitePrefBackend.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using test::TempDir;

// Checks the on-disk preference store against real files, each test in its own temporary folder. A
// test prepares a folder or file, opens the store on it, looks at the message that comes back,
// then writes and reads through the returned backend. An empty message means the file was taken as
// it stood; otherwise the text tells of damage or of progress kept in memory, and the backend
// still works for the run. Opening the same folder again tells stored values from remembered ones.
// The helper here finds moved-aside files by their name prefix, in whatever order the folder lists
// them.
std::vector<std::filesystem::path> damagedCopies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-"))
            found.push_back(entry.path());
    return found;
}

// The inner block destroys the first backend before the second open, so the values can only come
// from the file. A key that was not written reads as nullopt, not as zero.
TEST(SqlitePrefBackendTest, ValuesSurviveARestart) {
    TempDir dir;
    {
        auto opened = SqlitePrefBackend::open(dir.path());
        EXPECT_TRUE(opened.message.empty());
        opened.backend->write("UnlockLevel", 5);
        opened.backend->write("MusicVolume", 0.25f);
    }
    auto reopened = SqlitePrefBackend::open(dir.path());
    EXPECT_EQ(reopened.backend->read("UnlockLevel"), PrefValue(5));
    EXPECT_EQ(reopened.backend->read("MusicVolume"), PrefValue(0.25f));
    EXPECT_EQ(reopened.backend->read("SelectedBus"), std::nullopt);
    EXPECT_EQ(reopened.backend->entries().size(), 2u);
}

TEST(SqlitePrefBackendTest, AWriteThatReturnedSurvivesSigkill) {
    TempDir dir;
    // The child sends a byte through this pipe after its last write has returned, so the kill
    // cannot come before the writes it is meant to test.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = SqlitePrefBackend::open(dir.path());
        for (int i = 1; i <= 50; ++i) opened.backend->write("UnlockFullGameAdCounter", i);
        opened.backend->write("Level3Finished", 1);
        (void)!write(ready[1], "x", 1);
        // Leaving this block would destroy the backend and close the database in good order, and
        // the child would run on into the parent's half of the test.
        for (;;) pause();  // killed here, with the database still open
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so its locks on the database have ended before the parent
    // opens the file.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    close(ready[0]);
    close(ready[1]);

    auto reopened = SqlitePrefBackend::open(dir.path());
    EXPECT_TRUE(reopened.message.empty()) << reopened.message;
    EXPECT_EQ(reopened.backend->read("UnlockFullGameAdCounter"), PrefValue(50));
    EXPECT_EQ(reopened.backend->read("Level3Finished"), PrefValue(1));
}

TEST(SqlitePrefBackendTest, AFileThatIsNotADatabaseIsMovedAsideNotDeleted) {
    TempDir dir;
    const auto file = dir / SqlitePrefBackend::kFileName;
    { std::ofstream(file) << "this is not a database, it is a shopping list\n"; }
    auto opened = SqlitePrefBackend::open(dir.path());
    EXPECT_NE(opened.message.find("damaged"), std::string::npos) << opened.message;
    const auto copies = damagedCopies(dir.path());
    // An ASSERT, because the lines below index copies[0].
    ASSERT_EQ(copies.size(), 1u);
    std::ifstream kept(copies[0]);
    std::string firstLine;
    std::getline(kept, firstLine);
    EXPECT_EQ(firstLine, "this is not a database, it is a shopping list");
    // The run starts from the defaults and can store again.
    EXPECT_TRUE(opened.backend->entries().empty());
    opened.backend->write("UnlockLevel", 1);
    // The first backend is still open here; a second one reading the 1 shows that the value
    // reached the file.
    EXPECT_EQ(SqlitePrefBackend::open(dir.path()).backend->read("UnlockLevel"), PrefValue(1));
}

TEST(SqlitePrefBackendTest, ADamagedTableIsMovedAside) {
    TempDir dir;
    const auto file = dir / SqlitePrefBackend::kFileName;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A valid database whose prefs table has the wrong columns: SQLite opens it without complaint,
    // so the damage shows only when the table's shape is checked.
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, stuff BLOB);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    auto opened = SqlitePrefBackend::open(dir.path());
    EXPECT_FALSE(opened.message.empty());
    EXPECT_EQ(damagedCopies(dir.path()).size(), 1u);
    opened.backend->write("SelectedBus", 2);
    EXPECT_EQ(opened.backend->read("SelectedBus"), PrefValue(2));
}

TEST(SqlitePrefBackendTest, AFolderThatCannotBeWrittenKeepsProgressInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    TempDir dir;
    {
        auto opened = SqlitePrefBackend::open(dir.path());
        opened.backend->write("UnlockLevel", 4);
    }
    // The folder can still be listed and its files read, but nothing can be created in it, such as
    // a journal. The stored 4 therefore loads although saving is impossible.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto opened = SqlitePrefBackend::open(dir.path());
    // Given back before the first check, so the folder can be emptied afterwards whatever the
    // checks find.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_NE(opened.message.find("memory"), std::string::npos);
    EXPECT_EQ(opened.backend->read("UnlockLevel"), PrefValue(4));
    opened.backend->write("UnlockLevel", 5);
    EXPECT_EQ(opened.backend->read("UnlockLevel"), PrefValue(5));
}

TEST(SqlitePrefBackendTest, AProfilePathThatIsAFileStillGivesAStoreForTheRun) {
    // Works as root too, where permission bits do not stop writes.
    TempDir dir;
    const auto notAFolder = dir / "profile";
    { std::ofstream(notAFolder) << "x"; }
    auto opened = SqlitePrefBackend::open(notAFolder);
    EXPECT_NE(opened.message.find("in memory"), std::string::npos) << opened.message;
    opened.backend->write("SelectedLevel", 3);
    EXPECT_EQ(opened.backend->read("SelectedLevel"), PrefValue(3));
}

TEST(SqlitePrefBackendTest, EditedRowsReadTheSameOneByOneAndAllTogether) {
    // A table of the game's shape but without its checks, as an editing tool could leave it.
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / SqlitePrefBackend::kFileName).c_str(), &db), SQLITE_OK);
    // Wide is 2 to the power 40, too big for a 32-bit int, and reads as missing. The floats beyond
    // about 3.4e38 become infinities of their sign instead. A row without a kind is missing too.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
                           "INSERT INTO prefs VALUES('NoKind', NULL, 3),"
                           " ('Wide', 'int', 1099511627776), ('Huge', 'float', 1e300),"
                           " ('Tiny', 'float', -1e300), ('Fine', 'int', 4);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto opened = SqlitePrefBackend::open(dir.path());
    ASSERT_TRUE(opened.message.empty()) << opened.message;
    const PrefBackend& store = *opened.backend;
    EXPECT_EQ(store.read("NoKind"), std::nullopt);
    EXPECT_EQ(store.read("Wide"), std::nullopt);
    EXPECT_EQ(store.read("Huge"), PrefValue(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(store.read("Tiny"), PrefValue(-std::numeric_limits<float>::infinity()));
    const auto all = store.entries();
    // Huge, Tiny and Fine remain; NoKind and Wide are left out here just as read() leaves them
    // out.
    EXPECT_EQ(all.size(), 3u);
    for (const auto& [key, value] : all) EXPECT_EQ(store.read(key), value) << key;
}

}  // namespace
}  // namespace owl
