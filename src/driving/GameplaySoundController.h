#pragma once
// The driving scene's effect sounds: applies the stored volumes when the scene starts, plays
// the reversing beep while the bus is in reverse, and sets the music from the music level.
#include "core/Component.h"
#include "core/InstanceOf.h"

namespace owl {

class AudioSource;

class GameplaySoundController : public ComponentOf<GameplaySoundController>,
                                public InstanceOf<GameplaySoundController> {
  public:
    GameplaySoundController() = default;
    GameplaySoundController(const GameplaySoundController&) = default;
    ~GameplaySoundController() override;

    Ref<AudioSource> horn;
    Ref<AudioSource> click;
    Ref<AudioSource> reversing;
    Ref<AudioSource> brake;
    Ref<AudioSource> busStop;
    Ref<AudioSource> fail;
    Ref<AudioSource> win;

    void onStart() override;
    // The reversing beep.
    void onFrame() override;

    // Applies the sound-effects level to this holder's sounds, then unmutes the bus.
    void OnSoundVolumeChange();
    // Sets the background music from the music level.
    void OnMusicVolumeChange();
    void PlayBrakeSound();

  private:
    bool isReverse = false;  // the beep has been started for this stretch of reversing
};

}  // namespace owl
