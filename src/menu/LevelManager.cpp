/*
 * Brings the level cards in line with stored progress in one chain: ActiveUnlockLevels() works out
 * lastUnlockLvl and opens the levels up to it, then the success effects are set from the store,
 * and last the scrollbar moves to the value listed for that level.
 */
#include "menu/LevelManager.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "shell/PrefKeys.h"
#include "shell/Widgets.h"
#include "store/PreferenceStore.h"
#include "ui/Scrollbar.h"

namespace owl {

LevelManager::~LevelManager() {
    if (instance == this) instance = nullptr;
}

void LevelManager::onLoad() {
    instance = this;
}

void LevelManager::ActiveUnlockLevels() {
    // Only an altered store holds a value outside 0..14; it must not index past the lists, and
    // the first level is always open.
    const int stored = PreferenceStore::of(engine()).getInt(keys::UnlockLevel);
    const int last = static_cast<int>(allLevelsLock.size()) - 1;
    // std::clamp needs an upper bound no lower than its lower one, hence the max for an empty
    // list, where last is -1. With 15 locks a stored 20 becomes 14.
    lastUnlockLvl = std::clamp(stored, 0, std::max(last, 0));
    for (int i = 0; i <= lastUnlockLvl && i <= last; ++i) {
        SceneObject* lock = allLevelsLock[static_cast<std::size_t>(i)];
        if (!lock) continue;
        lock->setActive(false);
        setInteractable(lock->parent(), true);
    }
    SetLevelSuccessEffect();
}

void LevelManager::SetLevelSuccessEffect() {
    const PreferenceStore& store = PreferenceStore::of(engine());
    for (std::size_t i = 0; i < allLevelsLock.size() && i < successEffect.size(); ++i) {
        if (!successEffect[i]) continue;
        successEffect[i]->setActive(store.getInt(levelFinishedKey(static_cast<int>(i)), 0) == 1);
    }
    SetScrollValue();
}

void LevelManager::SetScrollValue() {
    const auto index = static_cast<std::size_t>(lastUnlockLvl);
    // A level without a listed value leaves the scrollbar where it is.
    if (scrollbar && index < scrollValue.size()) scrollbar->setValue(scrollValue[index]);
}

}  // namespace owl
