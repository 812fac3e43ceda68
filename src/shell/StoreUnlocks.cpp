/*
 * Compares each video counter with its target and writes the unlocks that are missing. It does not
 * touch the counters, and a second run on a repaired store finds nothing to change.
 */
#include "shell/StoreUnlocks.h"

#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

namespace {

bool reached(const PreferenceStore& store, const StoreUnlock& unlock) {
    return store.getInt(unlock.counterKey, 0) >= unlock.target;
}

// Writes `value` under `key` unless it is stored already.
void ensure(PreferenceStore& store, std::string_view key, int value, bool& changed) {
    // The fallback is the opposite of `value`, so an absent key never passes for one already
    // stored: for 0 it reads as 1 and is written.
    if (store.getInt(key, value == 0 ? 1 : 0) == value) return;
    store.setInt(key, value);
    changed = true;
}

}  // namespace

bool repairInterruptedUnlocks(PreferenceStore& store) {
    // The names bind by position, so they must follow the order of `kStoreUnlocks`.
    const auto& [fullGame, allLevels, bus2, bus3, removeAds] = kStoreUnlocks;
    // The full game's counter at 40 grants the other four unlocks too, whatever their own counters
    // say.
    const bool everything = reached(store, fullGame);
    bool changed = false;
    // Held until the function returns, so the group spans all the writes below.
    const auto together = store.group();
    if ((everything || reached(store, allLevels)) &&
        store.getInt(keys::UnlockLevel, 0) < kLastLevelIndex) {
        store.setInt(keys::UnlockLevel, kLastLevelIndex);
        changed = true;
    }
    if (everything || reached(store, bus2)) ensure(store, keys::Bus2Lock, 0, changed);
    if (everything || reached(store, bus3)) ensure(store, keys::Bus3Lock, 0, changed);
    if (everything || reached(store, removeAds)) ensure(store, keys::AdsRemoved, 1, changed);
    return changed;
}

}  // namespace owl
