#include "menu/UISoundController.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

UISoundController::~UISoundController() {
    if (instance == this) instance = nullptr;
}

void UISoundController::onStart() {
    instance = this;
    OnSoundVolumeChange();
    OnMusicVolumeChange();
}

void UISoundController::OnSoundVolumeChange() {
    const PreferenceStore& store = PreferenceStore::of(engine());
    if (click) click->setVolume(store.getFloat(keys::SFXVolume, 1.0f) * 0.5f);
    if (engineStart) engineStart->setVolume(store.getFloat(keys::SFXVolume, 1.0f) * 0.5f);
}

void UISoundController::OnMusicVolumeChange() {
    // Absent when the menu scene was opened without the splash scene before it.
    SceneObject* music = engine().find("BG Audio Source");
    AudioSource* source = music ? music->getComponent<AudioSource>() : nullptr;
    if (source)
        source->setVolume(PreferenceStore::of(engine()).getFloat(keys::MusicVolume, 1.0f) * 0.1f);
}

void UISoundController::playClick() {
    if (instance && instance->click) instance->click->play();
}

}  // namespace owl
