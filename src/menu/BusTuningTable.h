#pragma once
// How each bus handles at each upgrade level, and how the garage shows it: written into the bus
// templates (so every later level start drives it) and onto the performance bars.
#include <optional>
#include <vector>

namespace owl {

class PreferenceStore;
class SceneObject;

struct BusTuningRow {
    float angularDrag;
    float engineTorque;
    float axleBar, engineBar, brakeBar;
};

class BusTuningTable {
  public:
    static constexpr int kBuses = 3;
    static constexpr int kTopLevel = 3;
    // The row for a bus index 0..2 at upgrade level 0..3; nothing outside the table.
    [[nodiscard]] static std::optional<BusTuningRow> row(int busIndex, int level) noexcept;
    // Writes the row's angular drag and engine torque into a bus template.
    static void tuneTemplate(SceneObject& busTemplate, const BusTuningRow& row);
    // Gives each template (in bus order) the tuning of its stored upgrade level, so an upgrade
    // earned before a restart drives from the first level on. A bus never upgraded, or with a
    // level outside the table, keeps its template's own values.
    static void tuneUpgradedTemplates(const std::vector<SceneObject*>& busTemplates,
                                      const PreferenceStore& store);
};

}  // namespace owl
