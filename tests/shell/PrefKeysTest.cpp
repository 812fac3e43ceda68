// The key table, the built keys, the unlock rule and the start-up touch.
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "shell/PrefKeys.h"
#include "shell/Prefs.h"
#include "store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

TEST(PrefKeysTest, AFreshStoreReadsEveryDefaultAndPrefsCreatesNoKey) {
    test::TestEngine engine(
        {{0, [](Engine& e) { e.createObject("prefs").addComponent<Prefs>(); }}});
    engine->startScene(0);
    engine.frames(2);
    EXPECT_TRUE(PreferenceStore::of(*engine).backend().entries().empty());
    EXPECT_TRUE(engine.trace.of("pref").empty());
    const PreferenceStore& store = PreferenceStore::of(*engine);
    EXPECT_EQ(readIntPref(store, keys::UnlockLevel), 0);
    EXPECT_EQ(readIntPref(store, keys::HitsAllowed), 30);
    EXPECT_EQ(readIntPref(store, keys::Bus2Lock), 1);
    EXPECT_EQ(readIntPref(store, keys::Bus3Lock), 1);
    EXPECT_EQ(readIntPref(store, "bus1lock"), 1);
    EXPECT_EQ(readIntPref(store, levelFinishedKey(0)), 0);
    EXPECT_EQ(readFloatPref(store, keys::MusicVolume), 1.0f);
    EXPECT_EQ(readFloatPref(store, keys::SFXVolume), 1.0f);
}

TEST(PrefKeysTest, BuiltKeysJoinPrefixNumberAndSuffix) {
    EXPECT_EQ(levelFinishedKey(0), "Level0Finished");
    EXPECT_EQ(levelFinishedKey(14), "Level14Finished");
    EXPECT_EQ(busUpgradedKey(3), "Bus3Upgraded");
    EXPECT_EQ(busLockKey(2), "bus2lock");
    EXPECT_TRUE(findPrefKey("Level14Finished"));
    EXPECT_FALSE(findPrefKey("Level15Finished"));
    EXPECT_FALSE(findPrefKey("Level03Finished"));
    EXPECT_FALSE(findPrefKey("Level-1Finished"));
    EXPECT_FALSE(findPrefKey("unlocklevel"));
    EXPECT_EQ(findPrefKey("SFXVolume")->type, PrefType::Float);
}

TEST(PrefKeysTest, TheUnlockRuleRaisesOnlyFromTheHighestUnlockedLevel) {
    struct Case {
        int stored;
        int level;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 1},     // the first level finished on a fresh profile
        {7, 3, 7},     // an earlier level again: unchanged
        {7, 7, 8},     // the highest unlocked one
        {7, 9, 8},     // past it (a skip from an altered store): still one step
        {14, 14, 14},  // the last level never unlocks past itself
        {20, 20, 14},  // an altered store is pulled back to the last level
    };
    for (const Case& c : cases) {
        test::TestEngine engine({{0, [](Engine&) {}}});
        PreferenceStore::of(*engine).setInt(keys::UnlockLevel, c.stored);
        applyLevelUnlockRule(PreferenceStore::of(*engine), c.level);
        EXPECT_EQ(PreferenceStore::of(*engine).getInt(keys::UnlockLevel), c.expected)
            << "stored " << c.stored << ", level " << c.level;
        // The rule marks nothing finished: that is the finish's own write.
        EXPECT_EQ(PreferenceStore::of(*engine).getInt(levelFinishedKey(c.level)), 0);
    }
}

}  // namespace
}  // namespace owl
