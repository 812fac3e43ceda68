// What the store refuses to trust in a profile folder: objects the game never makes, a column
// of another type, a journal that cannot be applied. Each is moved aside, never run or deleted.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "store/SqlitePrefBackend.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using test::TempDir;

const char* const kGameTable =
    "CREATE TABLE prefs(  key TEXT PRIMARY KEY NOT NULL,  kind TEXT NOT NULL CHECK (kind IN "
    "('int','float')),  value NOT NULL) WITHOUT ROWID;";

void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file moved aside, if there is one: its name starts with the store's and ".damaged-".
std::filesystem::path damagedCopy(const std::filesystem::path& folder, const std::string& end) {
    for (const auto& name : namesIn(folder))
        if (name.starts_with("prefs.sqlite3.damaged-") && name.ends_with(end)) return folder / name;
    return {};
}

TEST(SqlitePrefBackendSafetyTest, AStoreHoldingWhatTheGameNeverMakesIsMovedAsideUnrun) {
    const struct {
        const char* what;
        std::string sql;
    } cases[] = {
        {"a trigger that rewrites every save",
         std::string(kGameTable) + "CREATE TRIGGER keep AFTER INSERT ON prefs BEGIN "
                                   "UPDATE prefs SET value = 666 WHERE key = new.key; END;"},
        {"a view", std::string(kGameTable) + "CREATE VIEW everything AS SELECT * FROM prefs;"},
        {"another table", std::string(kGameTable) + "CREATE TABLE notes(text);"},
        {"an index", std::string(kGameTable) + "CREATE INDEX byKind ON prefs(kind);"},
        {"a value column of another type",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value INTEGER);"},
        {"a view in the table's place",
         "CREATE VIEW prefs AS SELECT 1 AS key, 2 AS kind, 3 AS value;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / SqlitePrefBackend::kFileName;
        runSql(file, c.sql);
        auto opened = SqlitePrefBackend::open(dir.path());
        EXPECT_NE(opened.message.find("was damaged"), std::string::npos) << opened.message;
        ASSERT_FALSE(damagedCopy(dir.path(), "").empty());
        // The new store is the game's own and its writes read back as written.
        opened.backend->write("UnlockLevel", 7);
        EXPECT_EQ(opened.backend->read("UnlockLevel"), PrefValue(7));
    }
}

TEST(SqlitePrefBackendSafetyTest, AJournalThatCannotBeAppliedIsMovedAsideWithItsStore) {
    const struct {
        const char* what;
        bool withStore;
    } cases[] = {{"a log with no store beside it", false}, {"a log that is not one", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / SqlitePrefBackend::kFileName;
        if (c.withStore) runSql(file, kGameTable);
        std::ofstream(std::filesystem::path(file).concat("-wal")) << std::string(4096, 'x');
        auto opened = SqlitePrefBackend::open(dir.path());
        EXPECT_NE(opened.message.find("write-ahead log"), std::string::npos) << opened.message;
        const auto log = damagedCopy(dir.path(), "-wal");
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(std::filesystem::file_size(log), 4096u);
        EXPECT_EQ(damagedCopy(dir.path(), "").empty() || !c.withStore, !c.withStore);
    }
}

TEST(SqlitePrefBackendSafetyTest, ReadingTheStoredProgressChangesNothing) {
    TempDir dir;
    // Missing: an error, and no file or folder appears.
    const auto missing = dir / "nobody";
    EXPECT_NE(SqlitePrefBackend::readStored(missing).error.find("no stored progress"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(missing));

    // Damaged: an error, and the file stays where it is, byte for byte.
    const auto file = dir / SqlitePrefBackend::kFileName;
    std::ofstream(file) << "this is not a database, but the player's file all the same";
    const auto before = namesIn(dir.path());
    EXPECT_NE(SqlitePrefBackend::readStored(dir.path()).error.find("damaged"), std::string::npos);
    EXPECT_EQ(namesIn(dir.path()), before);

    // Healthy: what was written.
    std::filesystem::remove(file);
    SqlitePrefBackend::open(dir.path()).backend->write("SFXVolume", 0.5f);
    const auto stored = SqlitePrefBackend::readStored(dir.path());
    EXPECT_EQ(stored.error, "");
    EXPECT_EQ(stored.entries.at("SFXVolume"), PrefValue(0.5f));
}

}  // namespace
}  // namespace owl
