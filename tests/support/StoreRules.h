#pragma once
// The rules that tie stored keys to each other, which a grant or a level finish landing in part
// would break: an ad counter at or past its target has its unlock; and a level first finished
// at or above "UnlockLevel" raised it (up to the last level). The second is a rule of the change
// from one store to the next: a store alone cannot tell, since pressing "NextLevelButton" again
// while the next level loads plays a level past "UnlockLevel" and its finish then raises it by
// one only. What the crash and soak programs check the player's store against.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "shell/PrefKeys.h"
#include "shell/StoreUnlocks.h"
#include "store/PrefBackend.h"

namespace owl::test {

// The stored integer under `key`, or the key table's default.
inline int storedInt(const std::map<std::string, PrefValue>& entries, std::string_view key) {
    const auto it = entries.find(std::string(key));
    if (it != entries.end() && std::holds_alternative<int>(it->second))
        return std::get<int>(it->second);
    const auto entry = findPrefKey(key);
    return entry ? static_cast<int>(entry->defaultValue) : 0;
}

// One line per broken rule; empty when `entries`, which followed `before`, keeps every rule.
inline std::string crossKeyProblems(const std::map<std::string, PrefValue>& before,
                                    const std::map<std::string, PrefValue>& entries) {
    std::string problems;
    auto need = [&](bool holds, const std::string& what) {
        if (!holds) problems += "  " + what + "\n";
    };
    const int unlockLevel = storedInt(entries, keys::UnlockLevel);
    const bool allLevels = unlockLevel == kLastLevelIndex;
    const bool bus2 = storedInt(entries, keys::Bus2Lock) == 0;
    const bool bus3 = storedInt(entries, keys::Bus3Lock) == 0;
    const bool noAds = storedInt(entries, keys::AdsRemoved) == 1;
    const auto& [fullGame, allLevelsRow, bus2Row, bus3Row, removeAdsRow] = kStoreUnlocks;
    auto counted = [&](const StoreUnlock& row) {
        const int counter = storedInt(entries, row.counterKey);
        return std::pair{counter >= row.target, std::string(row.counterKey) + " is " +
                                                    std::to_string(counter) + " of " +
                                                    std::to_string(row.target) + " but "};
    };
    if (auto [reached, what] = counted(fullGame); reached)
        need(allLevels && bus2 && bus3 && noAds, what + "not everything is unlocked");
    if (auto [reached, what] = counted(allLevelsRow); reached)
        need(allLevels, what + "UnlockLevel is " + std::to_string(unlockLevel));
    if (auto [reached, what] = counted(bus2Row); reached) need(bus2, what + "bus2lock is not 0");
    if (auto [reached, what] = counted(bus3Row); reached) need(bus3, what + "bus3lock is not 0");
    if (auto [reached, what] = counted(removeAdsRow); reached)
        need(noAds, what + "adsRemoved is not 1");
    const int unlockedBefore = storedInt(before, keys::UnlockLevel);
    for (int level = unlockedBefore; level <= kLastLevelIndex; ++level) {
        const std::string finished = levelFinishedKey(level);
        if (storedInt(before, finished) == 1 || storedInt(entries, finished) != 1) continue;
        need(unlockLevel > unlockedBefore || unlockLevel == kLastLevelIndex,
             finished + " is 1 but UnlockLevel stayed at " + std::to_string(unlockLevel));
    }
    return problems;
}

}  // namespace owl::test
