/*
 * Keeps the menu's audio sources in step with the stored volumes. Both levels are applied once at
 * the start; after that, callers write the store before calling a change method, since each one
 * rereads it through VolumeTable. Clicks go through a static method, so handlers need no reference
 * to the controller.
 */
#include "menu/UISoundController.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "shell/PrefKeys.h"
#include "shell/VolumeTable.h"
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
    if (click) click->setVolume(VolumeTable::volume(Sound::MenuClick, store));
    if (engineStart) engineStart->setVolume(VolumeTable::volume(Sound::MenuEngineStart, store));
}

// Finds the source by name on every call; the BGMusic field is not used.
void UISoundController::OnMusicVolumeChange() {
    // Absent when the menu scene was opened without the splash scene before it.
    SceneObject* music = engine().find("BG Audio Source");
    AudioSource* source = music ? music->getComponent<AudioSource>() : nullptr;
    if (source)
        source->setVolume(VolumeTable::volume(Sound::MenuMusic, PreferenceStore::of(engine())));
}

void UISoundController::playClick() {
    if (instance && instance->click) instance->click->play();
}

}  // namespace owl
