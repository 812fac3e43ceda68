// The driving scene's sound operations on the controller: the horn, the mute and its undoing,
// and the pause menu's two volume sliders.
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "physics/PhysicsWorld.h"
#include "physics/VehicleController.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"
#include "ui/Slider.h"

namespace owl {

namespace {

void setVolume(AudioSource* source, float volume) {
    if (source) source->setVolume(volume);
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

void GameplayManager::MuteInGame() {
    applyMuteableVolumes(0.0f);
}

void GameplayManager::UnMuteInGame() {
    applyMuteableVolumes(PreferenceStore::of(engine()).getFloat(keys::SFXVolume, 1.0f));
}

void GameplayManager::applyMuteableVolumes(float s) {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        VehicleSettings& settings = world->vehicleSettings();
        settings.setMaxBrakeSoundVolume(s);
        settings.setMaxCrashSoundVolume(s);
        settings.setMaxGearShiftSoundVolume(s);
        settings.setMaxWindSoundVolume(s);
    }
    if (auto* vehicle = spawnedBus ? spawnedBus->getComponent<VehicleController>() : nullptr) {
        vehicle->setIdleEngineSoundVolume(0.7f * s);
        vehicle->setMaxEngineSoundVolume(0.7f * s);
        vehicle->setMinEngineSoundVolume(0.7f * s);
        setVolume(vehicle->highRevsEngineOffSound, 0.7f * s);
        setVolume(vehicle->highRevsEngineSound, 0.7f * s);
        setVolume(vehicle->idleEngineSound, 0.7f * s);
        setVolume(vehicle->reversingSound, 0.2f * s);
        setVolume(vehicle->brakeSound, s);
    }
    if (GameplaySoundController* sounds = GameplaySoundController::instance) {
        setVolume(sounds->horn, 0.5f * s);
        setVolume(sounds->brake, 0.3f * s);
        setVolume(sounds->reversing, 0.2f * s);
        setVolume(sounds->busStop, 0.6f * s);
    }
}

void GameplayManager::OnSFXVolumeChange() {
    PreferenceStore& store = PreferenceStore::of(engine());
    if (SFXSlider) store.setFloat(keys::SFXVolume, SFXSlider->value());
    if (GameplaySoundController* sounds = GameplaySoundController::instance)
        setVolume(sounds->click, 0.2f * store.getFloat(keys::SFXVolume, 1.0f));
}

void GameplayManager::OnMusicVolumeChange() {
    if (musicSlider)
        PreferenceStore::of(engine()).setFloat(keys::MusicVolume, musicSlider->value());
    if (GameplaySoundController* sounds = GameplaySoundController::instance)
        sounds->OnMusicVolumeChange();
}

}  // namespace owl
