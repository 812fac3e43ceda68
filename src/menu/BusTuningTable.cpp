/*
 * Looks up a bus's handling by index and upgrade level, and writes its drag and torque into the
 * bus templates. The bulk pass reads each bus's level from the store and goes through the same
 * lookup, so a bad stored level changes nothing.
 */
#include "menu/BusTuningTable.h"

#include "core/SceneObject.h"
#include "physics/PhysicsBody.h"
#include "physics/VehicleController.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

namespace {
// Each step up lowers the drag by 0.1 and raises the torque by 50; at the top level the brake
// bar takes the engine bar's value.
constexpr BusTuningRow kRows[BusTuningTable::kBuses][BusTuningTable::kTopLevel + 1] = {
    {{1.0f, 400, 0.52f, 0.57f, 0.54f},
     {0.9f, 450, 0.57f, 0.62f, 0.60f},
     {0.8f, 500, 0.62f, 0.67f, 0.65f},
     {0.7f, 550, 0.67f, 0.72f, 0.72f}},
    {{1.3f, 450, 0.57f, 0.67f, 0.63f},
     {1.2f, 500, 0.62f, 0.72f, 0.69f},
     {1.1f, 550, 0.67f, 0.77f, 0.75f},
     {1.0f, 600, 0.72f, 0.82f, 0.82f}},
    {{1.6f, 500, 0.77f, 0.82f, 0.79f},
     {1.5f, 550, 0.82f, 0.87f, 0.83f},
     {1.4f, 600, 0.87f, 0.92f, 0.90f},
     {1.3f, 650, 1.0f, 1.0f, 1.0f}},
};
}  // namespace

// Both indices are checked before the table is read: row(0, 3) gives drag 0.7 and torque 550,
// while row(0, 4) gives nullopt.
std::optional<BusTuningRow> BusTuningTable::row(int busIndex, int level) noexcept {
    if (busIndex < 0 || busIndex >= kBuses || level < 0 || level > kTopLevel) return std::nullopt;
    return kRows[busIndex][level];
}

void BusTuningTable::tuneTemplate(SceneObject& busTemplate, const BusTuningRow& row) {
    if (auto* body = busTemplate.getComponent<PhysicsBody>()) body->angularDrag = row.angularDrag;
    if (auto* vehicle = busTemplate.getComponent<VehicleController>())
        vehicle->engineTorque = row.engineTorque;
}

void BusTuningTable::tuneUpgradedTemplates(const std::vector<SceneObject*>& busTemplates,
                                           const PreferenceStore& store) {
    for (int bus = 0; bus < kBuses && bus < static_cast<int>(busTemplates.size()); ++bus) {
        SceneObject* busTemplate = busTemplates[static_cast<std::size_t>(bus)];
        // Store keys count buses from 1 and the table from 0, so index 2 reads the key of bus 3.
        const int level = store.getInt(busUpgradedKey(bus + 1), 0);
        const auto tuned = row(bus, level);
        // Level 0 has a row of its own, so it has to be ruled out here for a bus without upgrades
        // to keep its template's values.
        if (busTemplate && level > 0 && tuned) tuneTemplate(*busTemplate, *tuned);
    }
}

}  // namespace owl
