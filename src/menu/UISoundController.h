#pragma once
// The menu scene's sounds and how the stored volumes apply to them: click and engine start at
// half the effects level, the background music at a tenth of the music level.
#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/InstanceOf.h"

namespace owl {

class UISoundController : public ComponentOf<UISoundController>,
                          public InstanceOf<UISoundController> {
  public:
    UISoundController(AudioSource* BGMusic = nullptr, AudioSource* click = nullptr,
                      AudioSource* engineStart = nullptr)
        : BGMusic(BGMusic), click(click), engineStart(engineStart) {}
    UISoundController(const UISoundController&) = default;
    ~UISoundController() override;

    Ref<AudioSource> BGMusic;  // present in the scene; the music plays from "BG Audio Source"
    Ref<AudioSource> click;
    Ref<AudioSource> engineStart;

    void onStart() override;

    // Applies stored "SFXVolume" to the click and engine-start sounds.
    void OnSoundVolumeChange();
    // Applies stored "MusicVolume" to the background music, if there is one.
    void OnMusicVolumeChange();

    // The click that every menu handler plays; nothing when no controller is loaded.
    static void playClick();
};

}  // namespace owl
