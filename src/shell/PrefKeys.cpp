/*
 * Describes the preference keys in one table and finds entries by name, parsing the number back
 * out of built names. The typed reads take their fallback from that lookup, while the unlock rule
 * works on the store directly. Entries hold string views, so the text behind a name has to outlive
 * its entry.
 */
#include "shell/PrefKeys.h"

#include <algorithm>
#include <charconv>

#include "store/PreferenceStore.h"

namespace owl {

// The table is built on the first call and shared by reference afterwards. `Prefs` reads it in
// this order, and `listedPrefKeys` copies it into its first 18 slots.
const std::array<PrefKey, 18>& plainPrefKeys() {
    constexpr double kAnyCount = 2147483647;
    // As a double, `-kAnyInt - 1` is exactly -2147483648, the lowest 32-bit int, with no integer
    // overflow on the way.
    constexpr double kAnyInt = 2147483647;
    static const std::array<PrefKey, 18> table{{
        {keys::SelectedBus, PrefType::Int, 0, 0, 2, "the chosen bus, counted from 0"},
        {keys::HitsAllowed, PrefType::Int, 30, -kAnyInt - 1, kAnyInt, "read, never used"},
        {keys::Bus2Lock, PrefType::Int, 1, 0, 1, "1 while the second bus is locked"},
        {keys::Bus3Lock, PrefType::Int, 1, 0, 1, "1 while the third bus is locked"},
        {keys::AdsRemoved, PrefType::Int, 0, 0, 1, "1 when ads are removed"},
        {keys::UnlockFullGameAdCounter, PrefType::Int, 0, 0, kAnyCount,
         "videos watched toward the full game (goal 40)"},
        {keys::RemoveAdsAdCounter, PrefType::Int, 0, 0, kAnyCount,
         "videos watched toward removing ads (goal 15)"},
        {keys::UnlockAllLevelsAdCounter, PrefType::Int, 0, 0, kAnyCount,
         "videos watched toward all levels (goal 10)"},
        {keys::UnlockBus2AdCounter, PrefType::Int, 0, 0, kAnyCount,
         "videos watched toward the second bus (goal 15)"},
        {keys::UnlockBus3AdCounter, PrefType::Int, 0, 0, kAnyCount,
         "videos watched toward the third bus (goal 20)"},
        {keys::Bus1Upgraded, PrefType::Int, 0, 0, 3, "upgrade level of the first bus"},
        {keys::Bus2Upgraded, PrefType::Int, 0, 0, 3, "upgrade level of the second bus"},
        {keys::Bus3Upgraded, PrefType::Int, 0, 0, 3, "upgrade level of the third bus"},
        {keys::MusicVolume, PrefType::Float, 1.0f, 0, 1, "music level, 0 silent to 1 full"},
        {keys::SFXVolume, PrefType::Float, 1.0f, 0, 1, "sound-effects level, 0 to 1"},
        {keys::RewardNumber, PrefType::Int, 0, 0, 7, "the reward the next video grants"},
        {keys::UnlockLevel, PrefType::Int, 0, 0, kLastLevelIndex,
         "the highest open level, counted from 0 (level 1 is 0)"},
        {keys::SelectedLevel, PrefType::Int, 0, 0, kLastLevelIndex,
         "the level the driving scene plays, counted from 0 (level 1 is 0)"},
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
    // The `<=` demands at least one character between the two parts: "LevelFinished" has 13, just
    // the 5 + 8 of prefix and suffix, and is refused. It also keeps the length computed below from
    // wrapping around.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Only the spelling the builders produce is accepted: "Level7Finished" passes and
    // "Level07Finished" does not, while a lone "0" is fine.
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    // `from_chars` would accept a minus sign, so this loop refuses it first; callers can rely on a
    // number of 0 or more.
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits too large for an int, such as 99999999999, end here as an unknown key.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
}  // namespace

// For a built key or `GhostBus` the entry's name views the caller's own text, which must stay
// alive as long as the entry is used. Plain keys return the table's name.
std::optional<PrefKey> findPrefKey(std::string_view name) {
    for (const PrefKey& key : plainPrefKeys())
        if (key.name == name) return key;
    // `builtNumber` gives no negatives, so the upper bound is enough: 0 to 14 match, 15 does not.
    if (auto n = builtNumber(name, "Level", "Finished"); n && *n <= kLastLevelIndex)
        return PrefKey{name, PrefType::Int, 0, 0, 1};
    // Buses 2 and 3 were already found in the plain table with their meanings, so in practice this
    // answers for "bus1lock".
    if (auto n = builtNumber(name, "bus", "lock"); n && *n >= 1 && *n <= 3)
        return PrefKey{name, PrefType::Int, 1, 0, 1};
    // `GhostBus` is not among the plain keys, so the start-up touch does not read it.
    if (name == keys::GhostBus)
        return PrefKey{
            name, PrefType::Int, 1, 0, 1, "0 leaves the ghost bus of a level's best run out"};
    return std::nullopt;
}

// Slots 0 to 17 are the plain keys and 18 to 20 the additions; a new plain key shifts those fixed
// indexes and both array sizes.
std::array<PrefKey, 21> listedPrefKeys() {
    std::array<PrefKey, 21> listed{};
    std::copy(plainPrefKeys().begin(), plainPrefKeys().end(), listed.begin());
    // This name is a pattern for display: `findPrefKey` refuses it, since "<N>" is not a number.
    listed[18] = {"Level<N>Finished",
                  PrefType::Int,
                  0,
                  0,
                  1,
                  "1 once level N is finished; N counts from 0 (0 to 14)"};
    listed[19] = {"bus<N>lock", PrefType::Int, 1, 0, 1, "the lock of bus N (1 to 3)"};
    // The dereference relies on `findPrefKey` having a branch for this key.
    listed[20] = *findPrefKey(keys::GhostBus);
    return listed;
}

// A key the lookup does not know falls back to 0. The entry's type is not checked, so the caller
// picks the read that fits the key.
int readIntPref(const PreferenceStore& store, std::string_view key) {
    const auto entry = findPrefKey(key);
    return store.getInt(key, entry ? static_cast<int>(entry->defaultValue) : 0);
}

float readFloatPref(const PreferenceStore& store, std::string_view key) {
    const auto entry = findPrefKey(key);
    return store.getFloat(key, entry ? entry->defaultValue : 0.0f);
}

// With 4 stored, level 4 raises it to 5 and level 2 changes nothing. A level far ahead still opens
// just one more: 2 stored and level 9 gives 3.
void applyLevelUnlockRule(PreferenceStore& store, int level) {
    const int unlocked = store.getInt(keys::UnlockLevel, 0);
    if (level < unlocked) return;
    // Testing before adding keeps the result at 14 or below; finishing level 14 with 14 stored
    // writes 14 again.
    store.setInt(keys::UnlockLevel, unlocked >= kLastLevelIndex ? kLastLevelIndex : unlocked + 1);
}

}  // namespace owl
