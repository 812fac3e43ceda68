/*
 * Limits a requested volume and traces the value kept.
 */
#include "physics/VehicleSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Trace.h"

namespace owl {

void VehicleSettings::set(float& field, std::string_view name, float volume) {
    // std::clamp would let NaN through, so it becomes 0 first.
    field = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    trace_.line("volume").str("object", "VehicleSettings/" + std::string(name)).num("value", field);
}

}  // namespace owl
