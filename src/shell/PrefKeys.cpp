#include "shell/PrefKeys.h"

#include <charconv>

#include "store/PreferenceStore.h"

namespace owl {

const std::array<PrefKey, 18>& plainPrefKeys() {
    static const std::array<PrefKey, 18> table{{
        {keys::SelectedBus, PrefType::Int, 0},
        {keys::HitsAllowed, PrefType::Int, 30},
        {keys::Bus2Lock, PrefType::Int, 1},
        {keys::Bus3Lock, PrefType::Int, 1},
        {keys::AdsRemoved, PrefType::Int, 0},
        {keys::UnlockFullGameAdCounter, PrefType::Int, 0},
        {keys::RemoveAdsAdCounter, PrefType::Int, 0},
        {keys::UnlockAllLevelsAdCounter, PrefType::Int, 0},
        {keys::UnlockBus2AdCounter, PrefType::Int, 0},
        {keys::UnlockBus3AdCounter, PrefType::Int, 0},
        {keys::Bus1Upgraded, PrefType::Int, 0},
        {keys::Bus2Upgraded, PrefType::Int, 0},
        {keys::Bus3Upgraded, PrefType::Int, 0},
        {keys::MusicVolume, PrefType::Float, 1.0f},
        {keys::SFXVolume, PrefType::Float, 1.0f},
        {keys::RewardNumber, PrefType::Int, 0},
        {keys::UnlockLevel, PrefType::Int, 0},
        {keys::SelectedLevel, PrefType::Int, 0},
    }};
    return table;
}

std::string levelFinishedKey(int levelIndex) {
    return "Level" + std::to_string(levelIndex) + "Finished";
}
std::string busUpgradedKey(int busNumber) {
    return "Bus" + std::to_string(busNumber) + "Upgraded";
}
std::string busLockKey(int busNumber) {
    return "bus" + std::to_string(busNumber) + "lock";
}

namespace {
// The number between a built key's prefix and suffix: decimal, no sign, no leading zeros.
std::optional<int> builtNumber(std::string_view name, std::string_view prefix,
                               std::string_view suffix) {
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<PrefKey> findPrefKey(std::string_view name) {
    for (const PrefKey& key : plainPrefKeys())
        if (key.name == name) return key;
    if (auto n = builtNumber(name, "Level", "Finished"); n && *n <= kLastLevelIndex)
        return PrefKey{name, PrefType::Int, 0};
    if (auto n = builtNumber(name, "bus", "lock"); n && *n >= 1 && *n <= 3)
        return PrefKey{name, PrefType::Int, 1};
    if (name == keys::GhostBus) return PrefKey{name, PrefType::Int, 1};
    return std::nullopt;
}

int readIntPref(const PreferenceStore& store, std::string_view key) {
    const auto entry = findPrefKey(key);
    return store.getInt(key, entry ? static_cast<int>(entry->defaultValue) : 0);
}

float readFloatPref(const PreferenceStore& store, std::string_view key) {
    const auto entry = findPrefKey(key);
    return store.getFloat(key, entry ? entry->defaultValue : 0.0f);
}

void applyLevelUnlockRule(PreferenceStore& store, int level) {
    const int unlocked = store.getInt(keys::UnlockLevel, 0);
    if (level < unlocked) return;
    store.setInt(keys::UnlockLevel, unlocked >= kLastLevelIndex ? kLastLevelIndex : unlocked + 1);
}

}  // namespace owl
