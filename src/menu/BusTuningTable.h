#pragma once
// How each bus handles at each upgrade level, and how the garage shows it: written into the bus
// templates (so every later level start drives it) and onto the performance bars.
#include <optional>

namespace owl {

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
};

}  // namespace owl
