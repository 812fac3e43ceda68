// The volume table: each sound follows the stored volume its row names, scaled by its factor.
#include <gtest/gtest.h>

#include "shell/PrefKeys.h"
#include "shell/VolumeTable.h"
#include "store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// The two stored volumes differ by a factor of two, so a row that reads the wrong one gives double
// or half its expected figure.
TEST(VolumeTableTest, EachSoundFollowsItsStoredVolumeAndMutesAtZero) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    PreferenceStore& store = PreferenceStore::of(*engine);
    store.setFloat(keys::SFXVolume, 0.5f);
    store.setFloat(keys::MusicVolume, 0.25f);
    const struct {
        Sound sound;
        float volume;
    } cases[] = {
        {Sound::MenuClick, 0.25f},      {Sound::MenuMusic, 0.025f},
        {Sound::DrivingMusic, 0.0125f}, {Sound::DrivingSliderClick, 0.1f},
        {Sound::BusEngine, 0.35f},      {Sound::BusBrake, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sound));
        // Scaled floats such as 0.0125 have no exact binary form, hence the comparison with a
        // small tolerance.
        EXPECT_FLOAT_EQ(VolumeTable::volume(c.sound, store), c.volume);
        // The volume is passed in directly here, so muting is checked without changing the store
        // for the next row.
        EXPECT_EQ(VolumeTable::volumeAt(c.sound, 0.0f), 0.0f);
    }
}

TEST(VolumeTableTest, ANeverSetVolumeIsFull) {
    test::TestEngine engine({{0, [](Engine&) {}}});
    const PreferenceStore& store = PreferenceStore::of(*engine);
    EXPECT_EQ(VolumeTable::stored(StoredVolume::Effects, store), 1.0f);
    // With the stored volume at its full 1.0, what remains is the sound's own factor, 0.6.
    EXPECT_EQ(VolumeTable::volume(Sound::DrivingBusStop, store), 0.6f);
}

}  // namespace
}  // namespace owl
