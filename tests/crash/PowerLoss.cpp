// The player's progress across a power cut: the store writes random keys and groups through a
// file system that, at a random write or sync, loses the power and throws away every write not
// yet synced (PowerCutVfs); then the store opens again, clean, and every write that returned is
// there, with the one under way whole or not at all.
//
//   owl_power_loss_test [--rounds N] [--seed S]
//
// The store as the game ships it must pass every round. The same store with its syncing turned
// down (synchronous NORMAL, as it was before, and OFF), forced by a setting of this program
// alone, must fail: that shows the test can see the fault it is for.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/Trace.h"
#include "crash/PowerCutVfs.h"
#include "crash/WriteRecord.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"
#include "store/SqlitePrefBackend.h"
#include "support/RandomPlay.h"

namespace {

namespace fs = std::filesystem;
using owl::PrefValue;
using Writes = std::vector<std::pair<std::string, PrefValue>>;

// The syncing every connection is held to, or null for the store's own; and small checkpoints
// for every store, so that rounds also cut the power inside the copy from the log to the file.
const char* forcedSync = nullptr;

int keepForcedSync(void*, int action, const char* pragma, const char* value, const char*,
                   const char*) {
    if (action == SQLITE_PRAGMA && pragma && value && sqlite3_stricmp(pragma, "synchronous") == 0)
        return SQLITE_IGNORE;
    return SQLITE_OK;
}

int onConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=4", nullptr, nullptr, nullptr);
    if (forcedSync) {
        const std::string pragma = std::string("PRAGMA synchronous=") + forcedSync;
        sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
        sqlite3_set_authorizer(db, keepForcedSync, nullptr);
    }
    return SQLITE_OK;
}

struct Tally {
    int rounds = 0, failed = 0, returned = 0, lost = 0, cutInGroup = 0;
};

// One round: open, write until the power goes, restore what the disk would hold, check.
void playRound(owl::test::PowerCutVfs& vfs, const fs::path& profile, owl::test::RandomPlay& random,
               owl::test::WriteRecord::Store& before, Tally& tally, const char* mode,
               std::ostream& report) {
    vfs.powerOn();
    vfs.cutAfter(random.number(1, 120));
    owl::test::WriteRecord::Store kept = before;
    Writes underWay;
    {
        owl::Trace trace;
        auto opened = owl::SqlitePrefBackend::open(profile);
        owl::PreferenceStore store(std::move(opened.backend), trace);
        const auto& keys = owl::plainPrefKeys();
        auto writeOne = [&](Writes& writes) {
            const auto& key = keys[static_cast<std::size_t>(random.number(0, 17))];
            if (key.type == owl::PrefType::Int) {
                const int value = random.number(0, 14);
                writes.emplace_back(key.name, value);
                store.setInt(key.name, value);
            } else {
                const auto value = static_cast<float>(random.real(0, 1));
                writes.emplace_back(key.name, value);
                store.setFloat(key.name, value);
            }
        };
        for (int n = 0; n < 1000 && !vfs.powerCut(); ++n) {
            Writes writes;
            if (random.chance(0.3)) {
                const auto together = store.group();
                for (int k = random.number(2, 4); k > 0; --k) writeOne(writes);
            } else {
                writeOne(writes);
            }
            if (vfs.powerCut()) {
                underWay = std::move(writes);
                tally.cutInGroup += underWay.size() > 1 ? 1 : 0;
            } else {
                for (auto& [key, value] : writes) kept[key] = value;
                tally.returned += static_cast<int>(writes.size());
            }
        }
        vfs.cutNow();
        // The store closes with the power off: nothing more reaches the disk.
    }
    tally.lost += vfs.restoreSynced();
    vfs.powerOn();
    const auto record = owl::test::WriteRecord::of(std::move(kept), std::move(underWay));
    auto opened = owl::SqlitePrefBackend::open(profile);
    const auto after = opened.backend->entries();
    std::string problems = record.problems(after);
    if (!opened.message.empty()) problems += "  the store did not open cleanly: " + opened.message;
    ++tally.rounds;
    if (!problems.empty()) {
        ++tally.failed;
        if (std::getenv("OWL_POWER_LOSS_VERBOSE") || !forcedSync)
            report << "power cut " << tally.rounds << " (synchronous " << mode << "):\n"
                   << problems << '\n';
    }
    before = after;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 100;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(onConnection));
    auto& vfs = owl::test::PowerCutVfs::install();
    const fs::path dir = fs::temp_directory_path() / ("owl-power-" + std::to_string(getpid()));
    fs::remove_all(dir);
    owl::test::RandomPlay random(seed);

    struct Mode {
        const char* name;
        const char* forced;
        Tally tally;
    };
    Mode modes[] = {{"FULL", nullptr, {}}, {"NORMAL", "NORMAL", {}}, {"OFF", "OFF", {}}};
    // A store that lost its disk says so on stderr each round; the rounds' own report is enough.
    std::ostream report(std::cerr.rdbuf());
    std::cerr.rdbuf(nullptr);
    for (Mode& mode : modes) {
        forcedSync = mode.forced;
        const fs::path profile = dir / mode.name;
        owl::test::WriteRecord::Store before;
        for (int round = 0; round < rounds; ++round)
            playRound(vfs, profile, random, before, mode.tally, mode.name, report);
        forcedSync = nullptr;
        std::printf(
            "power_loss_%s: %d rounds, %d writes returned, %d unsynced writes thrown away, %d "
            "cuts inside a group, %d rounds failed%s\n",
            mode.name, mode.tally.rounds, mode.tally.returned, mode.tally.lost,
            mode.tally.cutInGroup, mode.tally.failed,
            mode.forced ? " (syncing turned down on purpose: failures expected)" : "");
    }
    std::printf("power_loss_syncs: %lld\n", vfs.syncs());
    std::error_code ec;
    fs::remove_all(dir, ec);
    const bool shippedHolds = modes[0].tally.failed == 0;
    const bool faultSeen = modes[1].tally.failed > 0 && modes[2].tally.failed > 0;
    if (!faultSeen) report << "power loss: a store that does not sync passed the test\n";
    return shippedHolds && faultSeen ? 0 : 1;
}
