#pragma once
// The range each stored key allows, from the key table's meanings: what a long or interrupted
// run may leave in the store.
#include <string>
#include <string_view>
#include <variant>

#include "shell/PrefKeys.h"
#include "store/PrefBackend.h"

namespace owl::test {

// Empty when `value` is one the key may hold; otherwise why not.
inline std::string prefRangeProblem(std::string_view key, const PrefValue& value) {
    const auto entry = findPrefKey(key);
    const bool upgraded = key.size() > 8 && key.starts_with("Bus") && key.ends_with("Upgraded");
    if (!entry && !upgraded) return "an unknown key";
    const PrefType type = entry ? entry->type : PrefType::Int;
    if ((type == PrefType::Int) != std::holds_alternative<int>(value)) return "the wrong type";
    auto outside = [&](double lo, double hi) {
        const double v =
            std::holds_alternative<int>(value) ? std::get<int>(value) : std::get<float>(value);
        if (v >= lo && v <= hi) return std::string();
        return "outside " + std::to_string(lo) + ".." + std::to_string(hi) + " (" +
               std::to_string(v) + ")";
    };
    using namespace keys;
    if (key == UnlockLevel || key == SelectedLevel) return outside(0, kLastLevelIndex);
    if (key == SelectedBus) return outside(0, 2);
    if (key == RewardNumber) return outside(0, 7);
    if (key == MusicVolume || key == SFXVolume) return outside(0, 1);
    if (key == HitsAllowed) return {};
    if (upgraded) return outside(0, 3);
    if (key.ends_with("AdCounter")) return outside(0, 2147483647.0);
    // Locks, "adsRemoved" and the finished marks are flags.
    return outside(0, 1);
}

}  // namespace owl::test
