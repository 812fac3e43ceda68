/*
 * Brings the scene's sounds to their stored volumes and runs the reversing beep from the vehicle's
 * direction. Volume updates pass both ways between this controller and GameplayManager: the
 * manager calls in after a pause or a slider change, and the effects update here calls back to
 * unmute the bus. Each checks that the other is registered, so either may start first.
 */
#include "driving/GameplaySoundController.h"

#include <utility>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/GameplayManager.h"
#include "physics/VehicleController.h"
#include "shell/VolumeTable.h"
#include "store/PreferenceStore.h"

namespace owl {

GameplaySoundController::~GameplaySoundController() {
    if (instance == this) instance = nullptr;
}

void GameplaySoundController::onStart() {
    // Must be set before the volumes are applied: the unmute reached through GameplayManager finds
    // this controller's sounds by way of instance.
    instance = this;
    isReverse = false;
    OnSoundVolumeChange();
    OnMusicVolumeChange();
}

void GameplaySoundController::onFrame() {
    const GameplayManager* manager = GameplayManager::instance;
    const VehicleController* vehicle = manager && manager->spawnedBus
                                           ? manager->spawnedBus->getComponent<VehicleController>()
                                           : nullptr;
    if (!vehicle || !reversing) return;
    const int direction = vehicle->direction();
    // The flag lets play run once per stretch of reversing instead of on every frame. A direction
    // of 0 clears it as well, so leaving reverse for neutral already ends the beep.
    if (direction == -1 && !isReverse) {
        isReverse = true;
        reversing->play();
    } else if (direction >= 0) {
        isReverse = false;
        // Stopping a silent source changes nothing; skipping it keeps the trace readable.
        if (reversing->isPlaying() || reversing->paused()) reversing->stop();
    }
}

void GameplaySoundController::OnSoundVolumeChange() {
    const PreferenceStore& store = PreferenceStore::of(engine());
    for (auto [source, sound] : {std::pair{click, Sound::DrivingClick},
                                 {reversing, Sound::DrivingReversing},
                                 {brake, Sound::DrivingBrake},
                                 {busStop, Sound::DrivingBusStop},
                                 {fail, Sound::DrivingFail},
                                 {win, Sound::DrivingWin}})
        if (source) source->setVolume(VolumeTable::volume(sound, store));
    // Also sets the horn, which is not in the list above, along with the sounds of the bus itself.
    if (GameplayManager::instance) GameplayManager::instance->UnMuteInGame();
}

void GameplaySoundController::OnMusicVolumeChange() {
    SceneObject* music = engine().find("BG Audio Source");
    AudioSource* source = music ? music->getComponent<AudioSource>() : nullptr;
    if (source)
        source->setVolume(VolumeTable::volume(Sound::DrivingMusic, PreferenceStore::of(engine())));
}

void GameplaySoundController::PlayBrakeSound() {
    if (brake) brake->play();
}

}  // namespace owl
