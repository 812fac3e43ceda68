/*
 * Works out a sound's volume as its fixed factor times the level of the stored volume it follows.
 * A sound indexes its row directly, which rests on the compile-time order check; the row names the
 * stored volume, and that picks the preference key.
 */
#include "shell/VolumeTable.h"

#include <array>
#include <cstdlib>

#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

namespace {

using enum Sound;
constexpr StoredVolume kEffects = StoredVolume::Effects;
constexpr StoredVolume kMusic = StoredVolume::Music;

// In the order of `Sound`.
constexpr std::array kRows = {
    VolumeRow{MenuClick, kEffects, 0.5f},        VolumeRow{MenuEngineStart, kEffects, 0.5f},
    VolumeRow{MenuMusic, kMusic, 0.1f},          VolumeRow{DrivingMusic, kMusic, 0.05f},
    VolumeRow{DrivingClick, kEffects, 0.5f},     VolumeRow{DrivingSliderClick, kEffects, 0.2f},
    VolumeRow{DrivingReversing, kEffects, 0.2f}, VolumeRow{DrivingBrake, kEffects, 0.3f},
    VolumeRow{DrivingBusStop, kEffects, 0.6f},   VolumeRow{DrivingFail, kEffects, 0.4f},
    VolumeRow{DrivingWin, kEffects, 0.4f},       VolumeRow{DrivingHorn, kEffects, 0.5f},
    VolumeRow{BusEngine, kEffects, 0.7f},        VolumeRow{BusReversing, kEffects, 0.2f},
    VolumeRow{BusBrake, kEffects, 1.0f},         VolumeRow{BusEffects, kEffects, 1.0f},
};

// Row i must hold the sound whose enum value is i, so swapping two rows stops the build and cannot
// give sounds each other's factors.
constexpr bool inOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (static_cast<std::size_t>(kRows[i].sound) != i) return false;
    return true;
}
static_assert(inOrder(), "one row per sound, in the order of Sound");

}  // namespace

// `at` throws `out_of_range` for a value past the rows.
const VolumeRow& VolumeTable::row(Sound sound) {
    return kRows.at(static_cast<std::size_t>(sound));
}

std::string_view VolumeTable::key(StoredVolume volume) {
    return volume == StoredVolume::Music ? keys::MusicVolume : keys::SFXVolume;
}

// The fallback of 1 matches the default both volume keys have in the preference table.
float VolumeTable::stored(StoredVolume volume, const PreferenceStore& store) {
    return store.getFloat(key(volume), 1.0f);
}

// Driving music has factor 0.05, so a stored music level of 0.5 gives 0.025, and a level never set
// gives 0.05.
float VolumeTable::volume(Sound sound, const PreferenceStore& store) {
    return volumeAt(sound, stored(row(sound).follows, store));
}

// Nothing is clamped: the factor is the loudest result only while `level` stays within 0 to 1.
float VolumeTable::volumeAt(Sound sound, float level) {
    return row(sound).factor * level;
}

}  // namespace owl
