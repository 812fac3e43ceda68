// Writes made in one group land together or not at all, even when the game is killed between
// them, and are traced when they are kept.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "core/Trace.h"
#include "store/PreferenceStore.h"
#include "store/SqlitePrefBackend.h"
#include "support/TempDir.h"
#include "support/TraceQuery.h"

namespace owl {
namespace {

using test::TempDir;

// In a child process: the first half of a bus grant (the counter reaching its target), then a
// kill before the unlock, as the player's machine could do at any moment.
void killedBetweenCounterAndUnlock(const std::filesystem::path& profile, bool grouped) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Trace trace;
        PreferenceStore store(SqlitePrefBackend::open(profile).backend, trace);
        if (grouped) {
            const auto together = store.group();
            store.setInt("UnlockBus2AdCounter", 15);
            std::raise(SIGKILL);
        }
        store.setInt("UnlockBus2AdCounter", 15);
        std::raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(PreferenceStoreGroupTest, AKillInsideAGroupKeepsNoneOfItsWrites) {
    const struct {
        bool grouped;
        int counter;  // what the store holds after the kill
    } cases[] = {
        {false, 15},  // the counter at its target with the bus still locked: never unlockable
        {true, 14},   // nothing of the grant: the next video grants it whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grouped ? "grouped" : "one write at a time");
        TempDir dir;
        {
            Trace trace;
            PreferenceStore store(SqlitePrefBackend::open(dir.path()).backend, trace);
            store.setInt("UnlockBus2AdCounter", 14);
            store.setInt("bus2lock", 1);
        }
        killedBetweenCounterAndUnlock(dir.path(), c.grouped);
        Trace trace;
        PreferenceStore store(SqlitePrefBackend::open(dir.path()).backend, trace);
        EXPECT_EQ(store.getInt("UnlockBus2AdCounter"), c.counter);
        EXPECT_EQ(store.getInt("bus2lock"), 1);
    }
}

TEST(PreferenceStoreGroupTest, AGroupLandsWholeAndIsTracedWhenItIsKept) {
    TempDir dir;
    Trace trace;
    test::ParsedTrace lines;
    trace.setListener([&](const std::string& line) { lines.add(line); });
    PreferenceStore store(SqlitePrefBackend::open(dir.path()).backend, trace);
    {
        const auto grant = store.group();
        store.setInt("UnlockBus2AdCounter", 15);
        {
            const auto nested = store.group();
            store.setInt("bus2lock", 0);
        }
        // Inside the group its writes read back, but nothing is traced as kept yet.
        EXPECT_EQ(store.getInt("bus2lock", 1), 0);
        EXPECT_EQ(lines.size(), 0u);
    }
    const auto written = lines.of("pref");
    ASSERT_EQ(written.count(), 2u);
    EXPECT_EQ(written.values("key"), (std::vector<test::Json>{"UnlockBus2AdCounter", "bus2lock"}));
    EXPECT_EQ(written.values("value"), (std::vector<test::Json>{15, 0}));
    const auto kept = SqlitePrefBackend::readStored(dir.path());
    EXPECT_EQ(kept.entries.at("UnlockBus2AdCounter"), PrefValue(15));
    EXPECT_EQ(kept.entries.at("bus2lock"), PrefValue(0));
}

}  // namespace
}  // namespace owl
