#pragma once
// The menu scene's sounds and how the stored volumes apply to them: click and engine start at
// half the effects level, the background music at a tenth of the music level.
#include "core/Component.h"

namespace owl {

class AudioSource;

class UISoundController : public ComponentOf<UISoundController> {
  public:
    static UISoundController* instance;

    UISoundController(AudioSource* BGMusic = nullptr, AudioSource* click = nullptr,
                      AudioSource* engineStart = nullptr)
        : BGMusic(BGMusic), click(click), engineStart(engineStart) {}
    UISoundController(const UISoundController&) = default;
    ~UISoundController() override;

    AudioSource* BGMusic;  // present in the scene; the music plays from "BG Audio Source"
    AudioSource* click;
    AudioSource* engineStart;

    void onStart() override;
    void remapReferences(const CloneMap& map) override;

    // Applies stored "SFXVolume" to the click and engine-start sounds.
    void OnSoundVolumeChange();
    // Applies stored "MusicVolume" to the background music, if there is one.
    void OnMusicVolumeChange();

    // The click that every menu handler plays; nothing when no controller is loaded.
    static void playClick();
};

}  // namespace owl
