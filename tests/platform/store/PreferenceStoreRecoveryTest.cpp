// A disk that refuses writes for a while (full, or the file locked by another process) never
// turns saving off: the store keeps what the game wrote, tries again, and writes it all once the
// disk takes writes again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/Time.h"
#include "core/Trace.h"
#include "store/PreferenceStore.h"
#include "store/SqlitePrefBackend.h"
#include "support/RefusingPrefBackend.h"
#include "support/TempDir.h"
#include "support/TraceQuery.h"

namespace owl {
namespace {

using test::RefusingPrefBackend;
using test::TempDir;

struct RefusedStore {
    std::shared_ptr<RefusingPrefBackend::Record> disk =
        std::make_shared<RefusingPrefBackend::Record>();
    Trace trace;
    test::ParsedTrace lines;
    PreferenceStore store{std::make_unique<RefusingPrefBackend>(disk), trace};
    Time time;

    RefusedStore() {
        trace.setListener([this](const std::string& line) { lines.add(line); });
    }
    // Real time passing frame by frame, as the main loop steps the store.
    void frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) store.step(time, seconds);
    }
};

TEST(PreferenceStoreRecoveryTest, WritesTheDiskRefusedAreKeptAndLandTogetherOnceItTakesThem) {
    RefusedStore s;
    s.store.setInt("UnlockLevel", 3);
    s.disk->refusing = true;
    s.store.setInt("UnlockLevel", 4);
    {
        // A level's finish with its unlock, refused whole.
        const auto finish = s.store.group();
        s.store.setInt("Level4Finished", 1);
        s.store.setInt("UnlockLevel", 5);
    }
    s.store.setFloat("MusicVolume", 0.5f);

    // The game reads what it wrote, and the player is told it is not saved.
    EXPECT_EQ(s.store.getInt("UnlockLevel"), 5);
    EXPECT_EQ(s.store.getInt("Level4Finished"), 1);
    EXPECT_EQ(s.store.getFloat("MusicVolume", 1.0f), 0.5f);
    EXPECT_FALSE(s.store.saving());
    EXPECT_EQ(s.store.unsavedCount(), 3u);
    EXPECT_EQ(s.store.unsavedReason(), "database or disk is full");
    EXPECT_EQ(s.disk->disk.read("UnlockLevel"), PrefValue(3));
    EXPECT_FALSE(s.disk->waitsForLocks);  // a retry never holds a frame up
    const auto failing = s.lines.of("save");
    ASSERT_EQ(failing.count(), 1u);
    EXPECT_EQ(failing.first()["state"], "failing");
    EXPECT_EQ(failing.first()["reason"], "database or disk is full");
    // Every write is traced when the game makes it, as reads see it from then on.
    EXPECT_EQ(s.lines.of("pref").where("key", "UnlockLevel").values("value"),
              (std::vector<test::Json>{3, 4, 5}));

    // The disk takes writes again: the next write carries all of them in one commit.
    s.disk->refusing = false;
    const std::size_t before = s.disk->commits.size();
    s.store.setInt("SelectedLevel", 5);
    ASSERT_EQ(s.disk->commits.size(), before + 1);
    const auto& commit = s.disk->commits.back();
    EXPECT_EQ(commit.size(), 4u);
    for (const auto& [key, value] : std::map<std::string, PrefValue>{{"UnlockLevel", 5},
                                                                     {"Level4Finished", 1},
                                                                     {"MusicVolume", 0.5f},
                                                                     {"SelectedLevel", 5}})
        EXPECT_EQ(s.disk->disk.read(key), value) << key;
    EXPECT_TRUE(s.store.saving());
    EXPECT_TRUE(s.disk->waitsForLocks);
    EXPECT_EQ(s.lines.of("save").values("state"),
              (std::vector<test::Json>{"failing", "recovered"}));

    // Saving goes on as before, one commit a write.
    s.store.setInt("SelectedBus", 1);
    EXPECT_EQ(s.disk->commits.size(), before + 2);
}

TEST(PreferenceStoreRecoveryTest, RetriesOnItsOwnLessAndLessOftenAndRecoversWithoutAWrite) {
    RefusedStore s;
    s.disk->refusing = true;
    s.store.setInt("UnlockBus2AdCounter", 7);
    ASSERT_EQ(s.disk->refused, 1);
    // Tries 0.5 s after the refusal, then 1 s, 2 s and 4 s after the one before (frames of a
    // quarter second keep the sums exact).
    std::vector<double> triedAt;
    for (int frame = 1; frame <= 4 * 8; ++frame) {
        const int refused = s.disk->refused;
        s.frames(1, 0.25);
        if (s.disk->refused != refused) triedAt.push_back(frame * 0.25);
    }
    EXPECT_EQ(triedAt, (std::vector<double>{0.5, 1.5, 3.5, 7.5}));
    // Then 8 s later, and every 16 s from there on: at 15.5 s, 31.5 s, ... 127.5 s.
    s.frames(4 * 120, 0.25);
    EXPECT_EQ(s.disk->refused, 1 + 4 + 8);
    EXPECT_EQ(s.disk->disk.read("UnlockBus2AdCounter"), std::nullopt);

    s.disk->refusing = false;
    s.frames(4 * 16, 0.25);
    EXPECT_TRUE(s.store.saving());
    EXPECT_EQ(s.disk->disk.read("UnlockBus2AdCounter"), PrefValue(7));
    EXPECT_EQ(s.lines.of("save").values("state"),
              (std::vector<test::Json>{"failing", "recovered"}));
    // Back to saving: no more retries.
    const std::size_t commits = s.disk->commits.size();
    s.frames(60 * 60);
    EXPECT_EQ(s.disk->commits.size(), commits);
}

TEST(PreferenceStoreRecoveryTest, TheLastTryBeforeExitSaysWhetherAnythingIsLeftUnsaved) {
    RefusedStore s;
    EXPECT_TRUE(s.store.saveBeforeExit());
    s.disk->refusing = true;
    s.store.setInt("bus2lock", 0);
    EXPECT_FALSE(s.store.saveBeforeExit());
    EXPECT_FALSE(s.disk->waitsForLocks);
    s.disk->refusing = false;
    EXPECT_TRUE(s.store.saveBeforeExit());
    EXPECT_EQ(s.disk->disk.read("bus2lock"), PrefValue(0));
}

// The real store on disk, and another process's connection holding the file's write lock.
class Locker {
  public:
    explicit Locker(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Locker() { release(); }
    void release() {
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

double secondsOf(const std::function<void()>& run) {
    const auto begin = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

TEST(PreferenceStoreRecoveryTest, AStoreLockedByAnotherProcessIsWrittenWhenTheLockGoes) {
    TempDir dir;
    Trace trace;
    Time time;
    PreferenceStore store(SqlitePrefBackend::open(dir.path()).backend, trace);
    store.setInt("UnlockLevel", 2);
    Locker locker(dir / SqlitePrefBackend::kFileName);

    store.setInt("UnlockLevel", 3);  // waits out the lock, then keeps it for later
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(store.getInt("UnlockLevel"), 3);
    // Once saving fails, a write or a retry that meets the lock gives up at once (the first
    // one waited 2 s for it), so frames go on.
    EXPECT_LT(secondsOf([&] { store.setInt("Level2Finished", 1); }), 1.0);
    EXPECT_LT(secondsOf([&] { store.step(time, 1.0); }), 1.0);
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(SqlitePrefBackend::readStored(dir.path()).entries.at("UnlockLevel"), PrefValue(2));

    locker.release();
    store.step(time, 2.0);
    EXPECT_TRUE(store.saving());
    const auto kept = SqlitePrefBackend::readStored(dir.path());
    EXPECT_EQ(kept.entries.at("UnlockLevel"), PrefValue(3));
    EXPECT_EQ(kept.entries.at("Level2Finished"), PrefValue(1));
}

TEST(PreferenceStoreRecoveryTest, AFullDiskKeepsTheWritesUntilThereIsRoomAgain) {
    TempDir dir;
    Trace trace;
    Time time;
    auto opened = SqlitePrefBackend::open(dir.path());
    auto* disk = dynamic_cast<SqlitePrefBackend*>(opened.backend.get());
    ASSERT_NE(disk, nullptr);
    PreferenceStore store(std::move(opened.backend), trace);
    store.setInt("UnlockLevel", 2);
    disk->limitPagesForTests(1);
    // More than one page holds: the file would have to grow.
    const std::string bulky(6000, 'k');
    store.setInt(bulky, 1);
    store.setInt("UnlockLevel", 3);
    EXPECT_FALSE(store.saving());
    EXPECT_NE(store.unsavedReason().find("full"), std::string::npos) << store.unsavedReason();
    store.step(time, 1.0);
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(store.getInt(bulky), 1);

    disk->limitPagesForTests(1000);
    store.step(time, 1.0);
    EXPECT_TRUE(store.saving());
    const auto kept = SqlitePrefBackend::readStored(dir.path());
    EXPECT_EQ(kept.entries.at("UnlockLevel"), PrefValue(3));
    EXPECT_EQ(kept.entries.at(bulky), PrefValue(1));
}

}  // namespace
}  // namespace owl
