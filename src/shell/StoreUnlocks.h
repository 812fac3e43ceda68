#pragma once
// The store's unlocks: the counter of watched videos each one is earned by, and its target.
#include <string_view>

#include "shell/PrefKeys.h"

namespace owl {

class PreferenceStore;

struct StoreUnlock {
    std::string_view counterKey;
    int target;
};

// In the store's row order: full game, all levels, bus 2, bus 3, remove ads.
inline constexpr StoreUnlock kStoreUnlocks[] = {
    {keys::UnlockFullGameAdCounter, 40}, {keys::UnlockAllLevelsAdCounter, 10},
    {keys::UnlockBus2AdCounter, 15},     {keys::UnlockBus3AdCounter, 20},
    {keys::RemoveAdsAdCounter, 15},
};

// Gives every unlock whose counter reached its target but whose unlock never landed: a game
// stopped between a grant's two writes, before they were kept together, left such profiles.
// True when it changed anything.
bool repairInterruptedUnlocks(PreferenceStore& store);

}  // namespace owl
