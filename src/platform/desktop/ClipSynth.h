#pragma once
// The game's sound clips, synthesized at start-up so no sound files ship with the game; each
// audio source names its clip when it is built.
#include <vector>

#include "audio/SoundClip.h"

namespace owl::desktop {

struct Clip {
    std::vector<float> samples;  // mono, at kSampleRate
    bool seamless = false;       // built to loop without a click
};

class ClipSynth {
  public:
    static constexpr int kSampleRate = 44100;
    // The samples of a clip; empty for SoundClip::None.
    [[nodiscard]] static Clip synthesize(SoundClip clip);
};

}  // namespace owl::desktop
