#pragma once
// The driving scene's effect sounds: applies the stored volumes when the scene starts, plays
// the reversing beep while the bus is in reverse, and sets the music from the music level.
#include "core/Component.h"

namespace owl {

class AudioSource;

class GameplaySoundController : public ComponentOf<GameplaySoundController> {
  public:
    GameplaySoundController() = default;
    GameplaySoundController(const GameplaySoundController&) = default;
    ~GameplaySoundController() override;

    static GameplaySoundController* instance;

    AudioSource* horn = nullptr;
    AudioSource* click = nullptr;
    AudioSource* reversing = nullptr;
    AudioSource* brake = nullptr;
    AudioSource* busStop = nullptr;
    AudioSource* fail = nullptr;
    AudioSource* win = nullptr;

    void onStart() override;
    // The reversing beep.
    void onFrame() override;
    void remapReferences(const CloneMap& map) override;

    // Applies the sound-effects level to this holder's sounds, then unmutes the bus.
    void OnSoundVolumeChange();
    // Sets the background music from the music level.
    void OnMusicVolumeChange();
    void PlayBrakeSound();

  private:
    bool isReverse = false;  // the beep has been started for this stretch of reversing
};

}  // namespace owl
