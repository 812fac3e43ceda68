// The garage: browsing the three buses, their locks and the tuning each one shows and writes
// into its template.
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "menu/BusTuningTable.h"
#include "menu/UIManager.h"
#include "menu/UISoundController.h"
#include "shell/AnimatorStates.h"
#include "shell/PrefKeys.h"
#include "shell/Widgets.h"
#include "store/PreferenceStore.h"

namespace owl {

SceneObject* UIManager::displayModel(int index) const {
    return entryAt(buses, index);
}

// Index 0 has no lock to check. The others use the key of bus number index + 1, so index 1 reads
// bus 2's lock, and a lock that was never stored counts as locked.
bool UIManager::selectable(int bus) const {
    return bus == 0 || PreferenceStore::of(engine()).getInt(busLockKey(bus + 1), 1) == 0;
}

// The shown model is activated before busLockStep, which offers an unlock only for an active
// model. The upgrade button is turned on before selectionStep and tuningStep because those two
// only ever turn it off.
void UIManager::GarageButton() {
    setActive(BG, false);
    setActive(garage, true);
    setActive(displayModel(busIndex), true);
    openOverMainMenu(garageMenu);
    setActive(busUpgradeButton, true);
    selectionStep();
    arrowStep();
    busLockStep(2, bus2Lock, bus2UnlockButton);
    busLockStep(3, bus3Lock, bus3UnlockButton);
    tuningStep();
    UISoundController::playClick();
}

void UIManager::ChangeBus(int button) {
    setActive(busUpgradeButton, true);
    if (button == 0 || button == 1) {
        // The arrow at each end is not interactable, so the index stays on the stage.
        setActive(displayModel(busIndex), false);
        // From index 1, button 0 moves to 0 and button 1 to 2; the old model is hidden before the
        // change and the new one shown after it.
        busIndex += button == 0 ? -1 : 1;
        setActive(displayModel(busIndex), true);
    }
    selectionStep();
    busLockStep(2, bus2Lock, bus2UnlockButton);
    busLockStep(3, bus3Lock, bus3UnlockButton);
    tuningStep();
    arrowStep();
    UISoundController::playClick();
}

void UIManager::GarageMenuBackButton() {
    setActive(BG, true);
    backToMainMenu(garageMenu);
    setActive(garage, false);
    UISoundController::playClick();
}

// A locked bus loses the upgrade button and is not stored, so browsing past it keeps the earlier
// selection. Index 0 is stored whatever its lock key holds.
void UIManager::selectionStep() {
    const int lock = PreferenceStore::of(engine()).getInt(busLockKey(busIndex + 1), 1);
    if (lock != 0 && busIndex != 0)
        setActive(busUpgradeButton, false);
    else
        PreferenceStore::of(engine()).setInt(keys::SelectedBus, busIndex);
}

// With three buses, index 1 enables both arrows, while 0 disables only the previous arrow and 2
// only the next, leaving the other as it was.
void UIManager::arrowStep() {
    if (busIndex < 1) {
        setInteractable(previousBusButton, false);
    } else if (busIndex < static_cast<int>(buses.size()) - 1) {
        setInteractable(nextBusButton, true);
        setInteractable(previousBusButton, true);
    } else {
        setInteractable(nextBusButton, false);
    }
}

// Padlock and unlock button appear only while this bus is locked and its model is the one on show.
// A stored counter of 4 reads 4/15 for bus 2 and 4/20 for bus 3.
void UIManager::busLockStep(int busNumber, SceneObject* padlock, SceneObject* unlockButton) {
    const PreferenceStore& store = PreferenceStore::of(engine());
    const SceneObject* model = displayModel(busNumber - 1);
    if (store.getInt(busLockKey(busNumber), 1) == 1 && model && model->activeSelf()) {
        setActive(padlock, true);
        setActive(unlockButton, true);
        const bool second = busNumber == 2;
        const int counter =
            store.getInt(second ? keys::UnlockBus2AdCounter : keys::UnlockBus3AdCounter, 0);
        setText(entryAt(garageMenuAdCounters, busNumber - 1),
                std::to_string(counter) + (second ? "/15" : "/20"));
    } else {
        setActive(padlock, false);
        setActive(unlockButton, false);
    }
}

void UIManager::tuningStep() {
    if (busIndex < 0 || busIndex >= BusTuningTable::kBuses) return;
    applyTuning(busIndex, PreferenceStore::of(engine()).getInt(busUpgradedKey(busIndex + 1), 0));
}

// Returns before changing anything when the table has no such row. At the top level it hides the
// upgrade button but never shows it again, so callers turn it on beforehand.
bool UIManager::applyTuning(int bus, int level) {
    const auto row = BusTuningTable::row(bus, level);
    if (!row) return false;
    // The counter reads the shown bus's own level; at the top it hides with the upgrade button.
    if (level < BusTuningTable::kTopLevel)
        setText(entryAt(garageMenuAdCounters, 0),
                std::to_string(level) + "/" + std::to_string(BusTuningTable::kTopLevel));
    if (SceneObject* busTemplate = entryAt(busPrefabs, bus))
        BusTuningTable::tuneTemplate(*busTemplate, *row);
    setFill(axleSlider, row->axleBar);
    setFill(engineSlider, row->engineBar);
    setFill(brakeSlider, row->brakeBar);
    if (level == BusTuningTable::kTopLevel) setActive(busUpgradeButton, false);
    return true;
}

}  // namespace owl
