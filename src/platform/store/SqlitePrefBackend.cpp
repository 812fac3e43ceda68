#include "store/SqlitePrefBackend.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>

namespace owl {

namespace {

// How long a write waits for a lock that another process holds before it fails.
constexpr int kLockWaitMs = 2000;

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_ERROR || primary == SQLITE_MISMATCH;
}

// The disk refuses writes for now, not for good.
bool canWriteLater(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL;
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

// One row's value as the game sees it. Rows come from a file that may have been edited: a
// missing kind reads as absent, an integer beyond 32 bits reads as absent, and a float beyond
// the float range reads as an infinity (converting it directly is undefined behaviour).
std::optional<PrefValue> decodeRow(sqlite3_stmt* row, int kindColumn, int valueColumn) {
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(row, kindColumn));
    if (!kindText) return std::nullopt;
    if (std::string_view(kindText) == "int") {
        const sqlite3_int64 v = sqlite3_column_int64(row, valueColumn);
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    const double v = sqlite3_column_double(row, valueColumn);
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (v > kLargest) return std::numeric_limits<float>::infinity();
    if (v < -kLargest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// Every row, decoded as `read` decodes one.
std::map<std::string, PrefValue> decodeAll(sqlite3* db) {
    std::map<std::string, PrefValue> result;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &all,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(all);
        return result;
    }
    while (sqlite3_step(all) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!key) continue;
        if (auto value = decodeRow(all, 1, 2)) result[key] = *value;
    }
    sqlite3_finalize(all);
    return result;
}

// Empty when the file holds nothing but the game's table, `prefs` with the columns key TEXT,
// kind TEXT and value of no declared type (or nothing at all); else what else it holds. Read
// before anything runs in the file, so a trigger or view planted in it never runs.
std::string foreignSchema(sqlite3* db) {
    auto column = [](sqlite3_stmt* row, int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
        return std::string(t ? t : "");
    };
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql IS NULL FROM sqlite_schema", -1, &rows,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(rows);
        return sqlite3_errmsg(db);
    }
    std::string found;
    bool table = false;
    int rc;
    while (found.empty() && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const std::string type = column(rows, 0), name = column(rows, 1);
        // The index SQLite makes itself for the key has no SQL of its own.
        const bool ownIndex = type == "index" && name.starts_with("sqlite_autoindex_prefs_") &&
                              sqlite3_column_int(rows, 2) == 1;
        if (type == "table" && name == "prefs")
            table = true;
        else if (!ownIndex)
            found = "it holds a " + type + " \"" + name + "\" the game does not make";
    }
    if (found.empty() && rc != SQLITE_DONE) found = sqlite3_errmsg(db);
    sqlite3_finalize(rows);
    if (!found.empty() || !table) return found;

    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('prefs') ORDER BY cid", -1,
                           &columns, nullptr) != SQLITE_OK) {
        sqlite3_finalize(columns);
        return sqlite3_errmsg(db);
    }
    std::string shape;
    while (sqlite3_step(columns) == SQLITE_ROW)
        shape += column(columns, 0) + " " + column(columns, 1) + ",";
    sqlite3_finalize(columns);
    if (shape != "key TEXT,kind TEXT,value ,") return "its table's columns are not the game's";
    return {};
}

// A write-ahead log left beside the store must be one SQLite can apply: a log without its
// store, or one that is not a log at all, would be thrown away unseen when the store opens.
std::string unusableLog(const std::filesystem::path& file) {
    std::filesystem::path log = file;
    log += "-wal";
    std::error_code ec;
    if (!std::filesystem::exists(log, ec)) return {};
    const auto size = std::filesystem::file_size(log, ec);
    if (ec || size == 0) return {};
    if (!std::filesystem::exists(file, ec)) return "its write-ahead log has no store beside it";
    unsigned char magic[4] = {};
    if (std::FILE* f = std::fopen(log.c_str(), "rb")) {
        const std::size_t got = std::fread(magic, 1, sizeof magic, f);
        std::fclose(f);
        // The log's header starts with 0x377f0682 or 0x377f0683, big-endian.
        if (got == 4 && magic[0] == 0x37 && magic[1] == 0x7f && magic[2] == 0x06 &&
            (magic[3] == 0x82 || magic[3] == 0x83) && size >= 32)
            return {};
    }
    return "its write-ahead log is not one SQLite wrote";
}

// Moves the damaged file (and its journal files) aside under one time stamp; never deletes.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    const std::string stamp = utcStamp();
    std::filesystem::path target = file;
    target += ".damaged-" + stamp;
    for (int n = 1; std::filesystem::exists(target); ++n) {
        target = file;
        target += ".damaged-" + stamp + "-" + std::to_string(n);
    }
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, target, ec);
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path from = file;
        from += side;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::path to = target;
        to += side;
        std::filesystem::rename(from, to, ec);
    }
    return target;
}

// What a store that can no longer be written still holds, so the run starts from the player's
// progress rather than from the defaults.
std::unique_ptr<MemoryPrefBackend> readOnlyCopy(const std::filesystem::path& file) {
    auto memory = std::make_unique<MemoryPrefBackend>();
    sqlite3* db = nullptr;
    const std::string uri = "file:" + file.string() + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK)
        for (const auto& [key, value] : decodeAll(db)) memory->write(key, value);
    sqlite3_close_v2(db);
    return memory;
}

}  // namespace

SqlitePrefBackend::Opened SqlitePrefBackend::open(const std::filesystem::path& profileDir) {
    Opened result;
    std::error_code ec;
    std::filesystem::create_directories(profileDir, ec);
    const std::filesystem::path file = profileDir / kFileName;

    std::unique_ptr<SqlitePrefBackend> store(new SqlitePrefBackend());
    bool damaged = false;
    std::string error = unusableLog(file);
    if (!error.empty())
        damaged = true;
    else
        error = store->tryOpen(file, damaged);
    if (error.empty()) {
        result.backend = std::move(store);
        return result;
    }
    if (damaged) {
        const auto aside = moveAside(file);
        result.message = "owlroute: the stored progress in " + file.string() + " was damaged (" +
                         error + "); it was moved to " + aside.string() +
                         " and the game starts from the defaults";
        error = store->tryOpen(file, damaged);
        if (error.empty()) {
            result.backend = std::move(store);
            return result;
        }
    }
    result.message = (result.message.empty() ? std::string() : result.message + "\n") +
                     "owlroute: cannot write the player's progress to " + file.string() + " (" +
                     error + "); this run keeps its progress in memory only";
    result.backend = readOnlyCopy(file);
    return result;
}

SqlitePrefBackend::Stored SqlitePrefBackend::readStored(const std::filesystem::path& profileDir) {
    Stored result;
    const std::filesystem::path file = profileDir / kFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        result.error = "there is no stored progress in " + profileDir.string();
        return result;
    }
    if (std::string log = unusableLog(file); !log.empty()) {
        result.error = "the stored progress in " + file.string() + " is damaged (" + log + ")";
        return result;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string problem;
    if (rc == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_busy_timeout(db, 2000);
        problem = foreignSchema(db);
        if (problem.empty()) {
            sqlite3_stmt* check = nullptr;
            rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
            const bool healthy =
                rc == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW &&
                std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) ==
                    "ok";
            sqlite3_finalize(check);
            if (!healthy) problem = "integrity check failed";
        }
    } else {
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    if (problem.empty()) result.entries = decodeAll(db);
    sqlite3_close_v2(db);
    if (!problem.empty())
        result.error = "the stored progress in " + file.string() + " is damaged (" + problem + ")";
    return result;
}

std::string SqlitePrefBackend::tryOpen(const std::filesystem::path& file, bool& damaged) {
    close();
    damaged = false;
    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        damaged = isDamage(code);
        close();
        return why;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kLockWaitMs);
    // Nothing stored in the file may run: no functions from its schema, no writes to it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (std::string foreign = foreignSchema(db_); !foreign.empty()) {
        damaged = true;
        close();
        return foreign;
    }
    // WAL with synchronous FULL: a committed write is in the log file and synced to the disk
    // before the call returns, so it survives the game dying and the machine losing power; one
    // small transaction per write.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  kind TEXT NOT NULL CHECK (kind IN ('int','float')),"
        "  value NOT NULL) WITHOUT ROWID;";
    rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // A table with other columns, or pages that do not read back, is damage.
    rc =
        sqlite3_exec(db_, "SELECT key, kind, value FROM prefs LIMIT 1;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    bool healthy =
        sqlite3_step(check) == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy) {
        damaged = true;
        close();
        return "integrity check failed";
    }
    rc = sqlite3_prepare_v3(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1,
                            SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                            "value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Prove the file takes writes now, not at the first unlock. A file locked by another
    // process or a full disk can take them later: the store opens, and its first write that
    // the disk refuses is kept and retried.
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !canWriteLater(rc)) return fail(rc);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return {};
}

void SqlitePrefBackend::close() {
    if (select_) sqlite3_finalize(select_);
    if (upsert_) sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefBackend::~SqlitePrefBackend() {
    close();
}

std::optional<PrefValue> SqlitePrefBackend::read(std::string_view key) const {
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<PrefValue> result;
    if (sqlite3_step(select_) == SQLITE_ROW) result = decodeRow(select_, 0, 1);
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

bool SqlitePrefBackend::write(std::string_view key, const PrefValue& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (std::holds_alternative<int>(value)) {
        sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, std::get<int>(value));
    } else {
        sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
        sqlite3_bind_double(upsert_, 3, static_cast<double>(std::get<float>(value)));
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) return true;
    giveUpGroup();
    return false;
}

bool SqlitePrefBackend::beginGroup() {
    if (inGroup_) return true;
    // Immediate: the store is ours for the group's writes, which then cannot meet a lock.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    inGroup_ = true;
    return true;
}

bool SqlitePrefBackend::endGroup() {
    if (!inGroup_) return true;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        giveUpGroup();
        return false;
    }
    inGroup_ = false;
    return true;
}

void SqlitePrefBackend::giveUpGroup() {
    lastError_ = sqlite3_errmsg(db_);
    // A failed statement may have ended the transaction itself; one still open is rolled back,
    // so nothing of the group stays behind to be committed by a later write.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inGroup_ = false;
}

void SqlitePrefBackend::waitForLocks(bool wait) {
    sqlite3_busy_timeout(db_, wait ? kLockWaitMs : 0);
}

void SqlitePrefBackend::limitPagesForTests(int pages) {
    const std::string pragma = "PRAGMA max_page_count=" + std::to_string(pages);
    sqlite3_exec(db_, pragma.c_str(), nullptr, nullptr, nullptr);
}

std::map<std::string, PrefValue> SqlitePrefBackend::entries() const {
    return decodeAll(db_);
}

}  // namespace owl
