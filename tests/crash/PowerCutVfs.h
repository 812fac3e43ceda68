#pragma once
// A SQLite file system for the power-loss test, over the one SQLite uses by default: it passes
// every call through, and remembers for each file what a write changed since the file was last
// synced. At a chosen moment the power goes: from then on nothing reaches the disk, and once the
// process let go of the files, each is put back as it was at its last sync, as the disk would
// hold it after the machine came back. Nothing in the game uses it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace owl::test {

class PowerCutVfs {
  public:
    // Makes the file system SQLite's default, so every store opened after this goes through it.
    static PowerCutVfs& install();

    // The power goes at the `count`-th write, truncation or sync from now (that call is lost).
    void cutAfter(int count);
    // The power goes now.
    void cutNow();
    [[nodiscard]] bool powerCut() const noexcept { return cut_; }
    // Puts every file back to its content at its last sync; call once the store is closed.
    // Returns how many writes were lost.
    int restoreSynced();
    // The machine is back: files are tracked again from what they hold now.
    void powerOn();

    [[nodiscard]] long long syncs() const noexcept { return syncs_; }

    // What the file system's calls need; not for tests.
    struct Undo {
        std::int64_t offset;
        std::vector<char> bytes;
    };
    struct Tracked {
        std::int64_t syncedSize = -1;  // -1: not yet known
        std::vector<Undo> undo;        // oldest first
        int writesSinceSync = 0;
    };
    Tracked& tracked(const std::string& path) { return files_[path]; }
    // Counts one call that changes a file; false when the power is off (then it must not run).
    bool spend();
    void synced() { ++syncs_; }
    sqlite3_vfs* base() const noexcept { return base_; }

  private:
    PowerCutVfs() = default;

    sqlite3_vfs* base_ = nullptr;
    std::map<std::string, Tracked> files_;
    int untilCut_ = -1;
    bool cut_ = false;
    long long syncs_ = 0;
};

}  // namespace owl::test
