#pragma once
// The game's sound clips, synthesized at start-up so no sound files ship with the game. A clip
// is chosen by words in its name ("engine", "horn", "click", "start", "reverse"/"beep",
// "brake"/"hiss", "chime"/"stop", "win", "fail", "music"), so scenes name clips naturally.
#include <string_view>
#include <vector>

namespace owl::desktop {

struct Clip {
    std::vector<float> samples;  // mono, at kSampleRate
    bool seamless = false;       // built to loop without a click
};

class ClipSynth {
  public:
    static constexpr int kSampleRate = 44100;
    // The clip for a name; an empty clip for a name it does not know.
    [[nodiscard]] static Clip synthesize(std::string_view clipName);
};

}  // namespace owl::desktop
