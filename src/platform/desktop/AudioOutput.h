#pragma once
// Plays every AudioSource of the scene through SDL: each playing, unpaused source in an active
// object is a voice at its volume and pitch, looping when it loops. The main loop hands the
// mixer a snapshot of the sources each frame; the device's thread only reads that snapshot.
// Without an audio device (a server, xvfb) it stays silent and the game runs on.
#include <SDL2/SDL.h>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/ClipSynth.h"

namespace owl {
class Engine;
}

namespace owl::desktop {

class AudioOutput {
  public:
    AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    [[nodiscard]] bool heard() const noexcept { return device_ != 0; }
    [[nodiscard]] const std::string& message() const noexcept { return message_; }
    // Once per frame, on the main loop.
    void update(Engine& engine);

  private:
    struct Voice {
        const Clip* clip = nullptr;
        unsigned playCount = 0;
        double position = 0;  // in samples, fractional for pitch
        float volume = 0, pitch = 1;
        bool loop = false, audible = false, ended = false;
    };
    static void callback(void* self, Uint8* stream, int length);
    void mix(float* out, int frames);
    // The clip's samples, or null while it is still being made (or has none).
    const Clip* clip(SoundClip id);

    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    std::map<SoundClip, std::unique_ptr<Clip>> clips_;
    std::map<SoundClip, std::future<Clip>> synthesizing_;
    std::map<const void*, Voice> voices_;  // by source, guarded by the device lock
    std::string message_;
};

}  // namespace owl::desktop
