#pragma once
// Every sound the game sets a volume on: which stored volume (effects or music) it follows and
// by what factor. The menu, the driving scene and its mute all set volumes through this table,
// so one sound is never quieter in one place than in another by accident.
#include <string_view>

namespace owl {

class PreferenceStore;

enum class StoredVolume { Effects, Music };

enum class Sound {
    MenuClick,
    MenuEngineStart,
    MenuMusic,
    DrivingMusic,
    DrivingClick,
    // The pause menu's effects slider plays its click quieter than the scene's start sets it.
    DrivingSliderClick,
    DrivingReversing,
    DrivingBrake,
    DrivingBusStop,
    DrivingFail,
    DrivingWin,
    DrivingHorn,
    BusEngine,
    BusReversing,
    BusBrake,
    // The physics world's brake, crash, gear-shift and wind sounds, at their loudest.
    BusEffects,
};

struct VolumeRow {
    Sound sound;
    StoredVolume follows;
    float factor;
};

class VolumeTable {
  public:
    [[nodiscard]] static const VolumeRow& row(Sound sound);
    [[nodiscard]] static std::string_view key(StoredVolume volume);
    // The stored volume as the player left it (1 when never set).
    [[nodiscard]] static float stored(StoredVolume volume, const PreferenceStore& store);
    // The sound's volume at the stored level it follows.
    [[nodiscard]] static float volume(Sound sound, const PreferenceStore& store);
    // The sound's volume at a given level of what it follows (0 mutes it).
    [[nodiscard]] static float volumeAt(Sound sound, float level);
};

}  // namespace owl
