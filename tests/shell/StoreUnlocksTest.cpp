// A profile that a stop between a grant's writes left with a counter at its target but no
// unlock gets the unlock at start-up; a sound profile is left as it is.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/Trace.h"
#include "shell/StoreUnlocks.h"
#include "store/PreferenceStore.h"

namespace owl {
namespace {

// Each case writes its `before` map into a new store, runs the repair once and compares the whole
// content with `after`, so a key written without need fails a case just as a missing unlock does.
TEST(StoreUnlocksTest, CountersAtTheirTargetGetTheirUnlockAndNothingElseChanges) {
    using Prefs = std::map<std::string, int>;
    const struct {
        const char* what;
        // Keys absent from `before` are never written, which is how a lock that was never stored
        // is set up; `after` must name every key expected, the untouched counters included.
        Prefs before, after;
    } cases[] = {
        {"bus 2",
         {{"UnlockBus2AdCounter", 15}, {"bus2lock", 1}},
         {{"UnlockBus2AdCounter", 15}, {"bus2lock", 0}}},
        {"bus 3 past its target, its lock never written",
         {{"UnlockBus3AdCounter", 23}},
         {{"UnlockBus3AdCounter", 23}, {"bus3lock", 0}}},
        {"no ads", {{"RemoveAdsAdCounter", 15}}, {{"RemoveAdsAdCounter", 15}, {"adsRemoved", 1}}},
        {"all levels",
         {{"UnlockAllLevelsAdCounter", 10}, {"UnlockLevel", 3}},
         {{"UnlockAllLevelsAdCounter", 10}, {"UnlockLevel", 14}}},
        {"the full game",
         {{"UnlockFullGameAdCounter", 40}},
         {{"UnlockFullGameAdCounter", 40},
          {"UnlockLevel", 14},
          {"bus2lock", 0},
          {"bus3lock", 0},
          {"adsRemoved", 1}}},
        {"short of the target",
         {{"UnlockBus2AdCounter", 14}, {"bus2lock", 1}},
         {{"UnlockBus2AdCounter", 14}, {"bus2lock", 1}}},
        {"already unlocked",
         {{"UnlockBus2AdCounter", 15}, {"bus2lock", 0}},
         {{"UnlockBus2AdCounter", 15}, {"bus2lock", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Trace trace;
        PreferenceStore store(nullptr, trace);
        for (const auto& [key, value] : c.before) store.setInt(key, value);
        // The result must tell whether anything changed: a counter of 14 leaves both maps equal
        // and expects false, while 15 with "bus2lock" at 1 expects true.
        EXPECT_EQ(repairInterruptedUnlocks(store), c.before != c.after);
        Prefs after;
        for (const auto& [key, value] : store.backend().entries())
            after[key] = std::get<int>(value);
        // The entries were read back as int, so an unlock stored as another type throws above
        // instead of comparing equal here.
        EXPECT_EQ(after, c.after);
    }
}

}  // namespace
}  // namespace owl
