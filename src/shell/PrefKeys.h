#pragma once
// Every key of the preference store: its name, type and default, in one table, with the built
// keys and the level unlock rule. Keys are read when needed and never cached.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace owl {

class PreferenceStore;

enum class PrefType { Int, Float };

struct PrefKey {
    std::string_view name;
    PrefType type;
    float defaultValue;  // exact for every default in the table
    // The values the game itself writes: the command line's `--pref` takes no other.
    double lowest = 0, highest = 1;
    std::string_view meaning = {};
};

namespace keys {
inline constexpr std::string_view SelectedBus = "SelectedBus";
inline constexpr std::string_view HitsAllowed = "HitsAllowed";
inline constexpr std::string_view Bus2Lock = "bus2lock";
inline constexpr std::string_view Bus3Lock = "bus3lock";
inline constexpr std::string_view AdsRemoved = "adsRemoved";
inline constexpr std::string_view UnlockFullGameAdCounter = "UnlockFullGameAdCounter";
inline constexpr std::string_view RemoveAdsAdCounter = "RemoveAdsAdCounter";
inline constexpr std::string_view UnlockAllLevelsAdCounter = "UnlockAllLevelsAdCounter";
inline constexpr std::string_view UnlockBus2AdCounter = "UnlockBus2AdCounter";
inline constexpr std::string_view UnlockBus3AdCounter = "UnlockBus3AdCounter";
inline constexpr std::string_view Bus1Upgraded = "Bus1Upgraded";
inline constexpr std::string_view Bus2Upgraded = "Bus2Upgraded";
inline constexpr std::string_view Bus3Upgraded = "Bus3Upgraded";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view SFXVolume = "SFXVolume";
inline constexpr std::string_view RewardNumber = "RewardNumber";
inline constexpr std::string_view UnlockLevel = "UnlockLevel";
inline constexpr std::string_view SelectedLevel = "SelectedLevel";
// 1 (the default): a level with a best run is raced against its ghost; 0: no ghost.
inline constexpr std::string_view GhostBus = "GhostBus";
}  // namespace keys

// The highest level index ("UnlockLevel" never passes it).
inline constexpr int kLastLevelIndex = 14;

// The 18 plain keys, in the order the start-up touch reads them.
const std::array<PrefKey, 18>& plainPrefKeys();

// Built keys: "Level" + N + "Finished", "Bus" + n + "Upgraded", "bus" + n + "lock".
std::string levelFinishedKey(int levelIndex);
std::string busUpgradedKey(int busNumber);
std::string busLockKey(int busNumber);

// Every key a player can store: the plain ones, then one entry for each family of built keys
// (its name written with <N>, its meaning saying the numbers N takes).
std::array<PrefKey, 21> listedPrefKeys();

// The table entry for any key the game uses, plain or built; nothing for an unknown key.
std::optional<PrefKey> findPrefKey(std::string_view name);

// Reads with the table's default.
int readIntPref(const PreferenceStore& store, std::string_view key);
float readFloatPref(const PreferenceStore& store, std::string_view key);

// The level unlock rule, for level index `level` finished or skipped: "UnlockLevel" rises by
// one (to at most 14) when `level` is at least its stored value.
void applyLevelUnlockRule(PreferenceStore& store, int level);

}  // namespace owl
