#pragma once
// The preference store on disk: one SQLite file in the profile folder, in WAL mode, so that a
// write that has returned survives a crash of the game. A file that is not a database, or whose
// table is damaged, is moved aside and the game starts from the defaults. A write the disk
// refuses (locked elsewhere, full) fails and leaves the file as it was; the store above keeps
// it and tries again.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "store/PrefBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace owl {

class SqlitePrefBackend final : public PrefBackend {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    struct Opened {
        std::unique_ptr<PrefBackend> backend;
        // One line for the player when something was wrong (moved aside, not writable); empty
        // otherwise.
        std::string message;
    };
    // Opens or creates the store in `profileDir`. Never fails: a folder that cannot be written
    // gives an in-memory store for this run, with a message.
    static Opened open(const std::filesystem::path& profileDir);

    struct Stored {
        std::map<std::string, PrefValue> entries;
        std::string error;  // why nothing could be read; empty when the entries are the store's
    };
    // What the store in `profileDir` holds, read without changing, creating or moving anything:
    // a missing or damaged store is an error.
    static Stored readStored(const std::filesystem::path& profileDir);

    ~SqlitePrefBackend() override;
    SqlitePrefBackend(const SqlitePrefBackend&) = delete;
    SqlitePrefBackend& operator=(const SqlitePrefBackend&) = delete;

    [[nodiscard]] std::optional<PrefValue> read(std::string_view key) const override;
    bool write(std::string_view key, const PrefValue& value) override;
    bool beginGroup() override;
    bool endGroup() override;
    void waitForLocks(bool wait) override;
    [[nodiscard]] std::string lastError() const override { return lastError_; }
    [[nodiscard]] std::map<std::string, PrefValue> entries() const override;

    // A disk that fills up, for tests: the file may hold this many pages and no more.
    void limitPagesForTests(int pages);

  private:
    SqlitePrefBackend() = default;
    // Opens the file; an empty string on success, else why it failed and whether it is damage.
    std::string tryOpen(const std::filesystem::path& file, bool& damaged);
    void close();
    // A write or commit failed: the open group, if any, is rolled back whole.
    void giveUpGroup();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool inGroup_ = false;
    std::string lastError_;
};

}  // namespace owl
