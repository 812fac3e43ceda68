/*
 * Passes SQLite's file calls on to the default file system while keeping, for the database, its
 * write-ahead log and its rollback journal, what it takes to go back to the last sync. Writes,
 * truncations, syncs and deletes first ask spend(), and fail with an I/O error once the power is
 * off. Old bytes go into a list that a successful sync empties; after the files are closed,
 * restoreSynced() plays it back and powerOn() forgets it. SQLite's callbacks are plain functions,
 * so they reach the one instance through the pointer that install() sets.
 */
#include "crash/PowerCutVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace owl::test {

namespace {

PowerCutVfs* power = nullptr;
sqlite3_vfs cutVfs;
sqlite3_io_methods cutMethods;

// Our part of an open file, with the default file system's part right after it.
struct CutFile {
    // Must stay the first member: SQLite passes a pointer to it, and cut() casts that back to the
    // whole CutFile.
    sqlite3_file base;
    // Points into the map of files, whose elements stay put while others are added; powerOn()
    // clears that map, so no file may be open then.
    PowerCutVfs::Tracked* tracked;  // the main file and the write-ahead log; null for others
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
static_assert(sizeof(CutFile) % 8 == 0, "the default file system's part stays aligned");

CutFile* cut(sqlite3_file* f) {
    return reinterpret_cast<CutFile*>(f);
}
sqlite3_file* real(sqlite3_file* f) {
    return cut(f)->real();
}

// The old bytes of [offset, offset + amount) that lie inside what was last synced.
void remember(CutFile* file, std::int64_t offset, std::int64_t amount) {
    PowerCutVfs::Tracked& t = *file->tracked;
    ++t.writesSinceSync;
    // Bytes past the synced size need no copy, as the restore cuts them off. With 8192 bytes
    // synced, a write of 4096 at 6144 ends at 8192 here and saves 2048 bytes; one at 8192 saves
    // none.
    const std::int64_t end = std::min(offset + amount, t.syncedSize);
    if (offset >= end) return;
    PowerCutVfs::Undo undo{offset, std::vector<char>(static_cast<std::size_t>(end - offset))};
    // A short read fills the rest with zeros, which the truncation to the synced size drops.
    file->real()->pMethods->xRead(file->real(), undo.bytes.data(), static_cast<int>(end - offset),
                                  offset);
    t.undo.push_back(std::move(undo));
}

// The undo list belongs to the map and not to the open file, so it outlives the close and is there
// for restoreSynced().
int xClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (!power->spend()) return SQLITE_IOERR_WRITE;
    // The old bytes have to be read before the write replaces them.
    if (cut(f)->tracked) remember(cut(f), offset, amount);
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (!power->spend()) return SQLITE_IOERR_TRUNCATE;
    if (CutFile* file = cut(f); file->tracked)
        remember(file, size, std::max<std::int64_t>(0, file->tracked->syncedSize - size));
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (!power->spend()) return SQLITE_IOERR_FSYNC;
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    // A failed sync proves nothing about the disk, so the undo list and the old synced size stay
    // as they were.
    if (rc == SQLITE_OK && cut(f)->tracked) {
        PowerCutVfs::Tracked& t = *cut(f)->tracked;
        sqlite3_int64 size = 0;
        real(f)->pMethods->xFileSize(real(f), &size);
        t = {size, {}, 0};
        power->synced();
    }
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    CutFile* file = cut(f);
    file->tracked = nullptr;
    sqlite3_vfs* base = power->base();
    // The default file system gets its own sqlite3_vfs, not ours, because it may look up its data
    // there.
    const int rc = base->xOpen(base, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK || !file->real()->pMethods) {
        // SQLite calls xClose on a file whose pMethods is set, even after a failed open; null
        // prevents that.
        f->pMethods = nullptr;
        return rc;
    }
    // SQLite goes by this version to see which methods exist: 2 adds the shared-memory calls, 3
    // adds xFetch and xUnfetch. It must not promise more than the file underneath has.
    cutMethods.iVersion = std::min(3, file->real()->pMethods->iVersion);
    if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL))) {
        file->tracked = &power->tracked(name);
        // The first open takes the file's present size as synced. A later open of the same path
        // must not, since writes not yet synced may be in the file by then.
        if (file->tracked->syncedSize < 0) {
            sqlite3_int64 size = 0;
            file->real()->pMethods->xFileSize(file->real(), &size);
            file->tracked->syncedSize = size;
        }
    }
    f->pMethods = &cutMethods;
    return SQLITE_OK;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (!power->spend()) return SQLITE_IOERR_DELETE;
    // Back to an unknown size, so restoreSynced() skips the path and a new file of that name is
    // measured when it is opened. The map entry itself stays, which keeps pointers to it valid.
    power->tracked(name) = {};
    return power->base()->xDelete(power->base(), name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return power->base()->xAccess(power->base(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return power->base()->xFullPathname(power->base(), name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return power->base()->xDlOpen(power->base(), name);
}
void xDlError(sqlite3_vfs*, int size, char* out) {
    power->base()->xDlError(power->base(), size, out);
}
// A function that returns a pointer to a function, the shape sqlite3_vfs asks for.
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))() {
    return power->base()->xDlSym(power->base(), handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle) {
    power->base()->xDlClose(power->base(), handle);
}
int xRandomness(sqlite3_vfs*, int size, char* out) {
    return power->base()->xRandomness(power->base(), size, out);
}
int xSleep(sqlite3_vfs*, int micros) {
    return power->base()->xSleep(power->base(), micros);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return power->base()->xCurrentTime(power->base(), out);
}
int xGetLastError(sqlite3_vfs*, int size, char* out) {
    return power->base()->xGetLastError(power->base(), size, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return power->base()->xCurrentTimeInt64(power->base(), out);
}

}  // namespace

PowerCutVfs& PowerCutVfs::install() {
    static PowerCutVfs vfs;
    if (power) return vfs;
    power = &vfs;
    // Has to come before the registration below: afterwards the default would be this file system,
    // and its calls would go round in a circle.
    vfs.base_ = sqlite3_vfs_find(nullptr);
    cutMethods = {3,
                  xClose,
                  xRead,
                  xWrite,
                  xTruncate,
                  xSync,
                  xFileSize,
                  xLock,
                  xUnlock,
                  xCheckReservedLock,
                  xFileControl,
                  xSectorSize,
                  xDeviceCharacteristics,
                  xShmMap,
                  xShmLock,
                  xShmBarrier,
                  xShmUnmap,
                  xFetch,
                  xUnfetch};
    // SQLite allocates szOsFile bytes for an open file, so the size covers our part and the
    // default file system's part behind it.
    cutVfs = {2,
              static_cast<int>(sizeof(CutFile)) + vfs.base_->szOsFile,
              vfs.base_->mxPathname,
              nullptr,
              "powercut",
              nullptr,
              xOpen,
              xDelete,
              xAccess,
              xFullPathname,
              xDlOpen,
              xDlError,
              xDlSym,
              xDlClose,
              xRandomness,
              xSleep,
              xCurrentTime,
              xGetLastError,
              xCurrentTimeInt64,
              nullptr,
              nullptr,
              nullptr};
    sqlite3_vfs_register(&cutVfs, 1);
    return vfs;
}

void PowerCutVfs::cutAfter(int count) {
    // A count below 1 acts as 1. With 3, two calls go through and the third is lost.
    untilCut_ = std::max(1, count);
}

void PowerCutVfs::cutNow() {
    cut_ = true;
}

bool PowerCutVfs::spend() {
    if (cut_) return false;
    // The countdown is idle at -1 and runs only from a positive count; the call that brings it to
    // 0 is itself refused. Deletes count as well.
    if (untilCut_ > 0 && --untilCut_ == 0) {
        cut_ = true;
        return false;
    }
    return true;
}

int PowerCutVfs::restoreSynced() {
    int lost = 0;
    for (auto& [path, t] : files_) {
        if (t.syncedSize < 0) continue;
        // Truncations are in this number too, but calls refused after the cut are not, as they
        // never reach remember().
        lost += t.writesSinceSync;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // Newest first, so that the oldest bytes land last. If a block held A at the sync and was
        // then written B and C, the list is A, B; going backwards writes B, then A.
        for (auto undo = t.undo.rbegin(); undo != t.undo.rend(); ++undo)
            if (::pwrite(fd, undo->bytes.data(), undo->bytes.size(), undo->offset) < 0) break;
        // Drops what was appended since the sync. It follows the undo writes, which may have made
        // a shortened file long again.
        if (::ftruncate(fd, t.syncedSize) != 0) std::perror(path.c_str());
        ::close(fd);
        t = {};
    }
    return lost;
}

void PowerCutVfs::powerOn() {
    // The next open of a path measures it afresh. The count of syncs is left alone, so it adds up
    // over all rounds.
    files_.clear();
    untilCut_ = -1;
    cut_ = false;
}

}  // namespace owl::test
