#include "driving/GameplaySoundController.h"

#include <utility>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "driving/GameplayManager.h"
#include "physics/VehicleController.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

GameplaySoundController::~GameplaySoundController() {
    if (instance == this) instance = nullptr;
}

void GameplaySoundController::onStart() {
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
    const float s = PreferenceStore::of(engine()).getFloat(keys::SFXVolume, 1.0f);
    for (auto [source, factor] : {std::pair{click, 0.5f},
                                  {reversing, 0.2f},
                                  {brake, 0.3f},
                                  {busStop, 0.6f},
                                  {fail, 0.4f},
                                  {win, 0.4f}})
        if (source) source->setVolume(factor * s);
    if (GameplayManager::instance) GameplayManager::instance->UnMuteInGame();
}

void GameplaySoundController::OnMusicVolumeChange() {
    SceneObject* music = engine().find("BG Audio Source");
    AudioSource* source = music ? music->getComponent<AudioSource>() : nullptr;
    if (source)
        source->setVolume(0.05f * PreferenceStore::of(engine()).getFloat(keys::MusicVolume, 1.0f));
}

void GameplaySoundController::PlayBrakeSound() {
    if (brake) brake->play();
}

}  // namespace owl
