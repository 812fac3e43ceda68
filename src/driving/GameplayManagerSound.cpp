// The driving scene's sound operations on the controller: the horn, the mute and its undoing,
// and the pause menu's two volume sliders.
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "physics/PhysicsWorld.h"
#include "physics/VehicleController.h"
#include "shell/VolumeTable.h"
#include "store/PreferenceStore.h"
#include "ui/Slider.h"

namespace owl {

namespace {

// Converts a level to this sound's own volume through the table; an unassigned source is skipped.
void setVolume(AudioSource* source, Sound sound, float level) {
    if (source) source->setVolume(VolumeTable::volumeAt(sound, level));
}

}  // namespace

void GameplayManager::EnableHorn() {
    if (GameplaySoundController* sounds = GameplaySoundController::instance; sounds && sounds->horn)
        sounds->horn->play();
}

void GameplayManager::DisableHorn() {
    if (GameplaySoundController* sounds = GameplaySoundController::instance;
        sounds && sounds->horn) {
        sounds->horn->stop();
        sounds->horn->pause();
    }
}

// Writes only to the sounds and settings, never to the store, so UnMuteInGame can find the
// player's level again.
void GameplayManager::MuteInGame() {
    applyMuteableVolumes(0.0f);
}

// The level is read at the time of the call, so a slider moved during the pause takes effect on
// resuming.
void GameplayManager::UnMuteInGame() {
    applyMuteableVolumes(VolumeTable::stored(StoredVolume::Effects, PreferenceStore::of(engine())));
}

// Covers three independent groups: the physics world's settings, the spawned bus and the scene's
// sound holder. A missing owner skips only its own group. Click, win, fail and the music are not
// included and keep their volumes during a mute.
void GameplayManager::applyMuteableVolumes(float s) {
    // These limits belong to the physics world, not to one vehicle, so they are set even when no
    // bus has been spawned.
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        VehicleSettings& settings = world->vehicleSettings();
        const float effects = VolumeTable::volumeAt(Sound::BusEffects, s);
        settings.setMaxBrakeSoundVolume(effects);
        settings.setMaxCrashSoundVolume(effects);
        settings.setMaxGearShiftSoundVolume(effects);
        settings.setMaxWindSoundVolume(effects);
    }
    if (auto* vehicle = spawnedBus ? spawnedBus->getComponent<VehicleController>() : nullptr) {
        // Idle, minimum and maximum get the same value, so a mute leaves none of the three above
        // the others.
        const float engineVolume = VolumeTable::volumeAt(Sound::BusEngine, s);
        vehicle->setIdleEngineSoundVolume(engineVolume);
        vehicle->setMaxEngineSoundVolume(engineVolume);
        vehicle->setMinEngineSoundVolume(engineVolume);
        setVolume(vehicle->highRevsEngineOffSound, Sound::BusEngine, s);
        setVolume(vehicle->highRevsEngineSound, Sound::BusEngine, s);
        setVolume(vehicle->idleEngineSound, Sound::BusEngine, s);
        setVolume(vehicle->reversingSound, Sound::BusReversing, s);
        setVolume(vehicle->brakeSound, Sound::BusBrake, s);
    }
    if (GameplaySoundController* sounds = GameplaySoundController::instance) {
        setVolume(sounds->horn, Sound::DrivingHorn, s);
        setVolume(sounds->brake, Sound::DrivingBrake, s);
        setVolume(sounds->reversing, Sound::DrivingReversing, s);
        setVolume(sounds->busStop, Sound::DrivingBusStop, s);
    }
}

// The slider's value is stored first and the click's volume is then read back from the store, so
// the click follows the new level at once. The other effects are not touched here; during a pause
// they stay muted until the run resumes.
void GameplayManager::OnSFXVolumeChange() {
    PreferenceStore& store = PreferenceStore::of(engine());
    if (SFXSlider) store.setFloat(VolumeTable::key(StoredVolume::Effects), SFXSlider->value());
    if (GameplaySoundController* sounds = GameplaySoundController::instance)
        setVolume(sounds->click, Sound::DrivingSliderClick,
                  VolumeTable::stored(StoredVolume::Effects, store));
}

void GameplayManager::OnMusicVolumeChange() {
    if (musicSlider)
        PreferenceStore::of(engine()).setFloat(VolumeTable::key(StoredVolume::Music),
                                               musicSlider->value());
    // Must come after the store is written, because the sound controller takes the music level
    // from there and not from the slider.
    if (GameplaySoundController* sounds = GameplaySoundController::instance)
        sounds->OnMusicVolumeChange();
}

}  // namespace owl
