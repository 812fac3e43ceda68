#pragma once
// A sound source: a clip, volume, pitch, looping, and whether it plays. Silent in headless; the
// desktop's audio output mixes every playing source.
#include "audio/SoundClip.h"
#include "core/Component.h"

namespace owl {

class AudioSource final : public ComponentOf<AudioSource> {
  public:
    explicit AudioSource(SoundClip clip = SoundClip::None, bool loop = false,
                         bool playOnLoad = false)
        : clip_(clip), loop_(loop), playOnLoad_(playOnLoad) {}

    void onLoad() override;

    // Plays from the start (also when it was playing or paused).
    void play();
    void stop();
    // Holds the sound where it is; `play` starts afresh.
    void pause();
    [[nodiscard]] bool isPlaying() const noexcept { return playing_; }
    [[nodiscard]] bool paused() const noexcept { return paused_; }

    [[nodiscard]] float volume() const noexcept { return volume_; }
    // Clamped to 0..1, as a mixer would.
    void setVolume(float volume);
    [[nodiscard]] float pitch() const noexcept { return pitch_; }
    void setPitch(float pitch) noexcept { pitch_ = pitch; }
    [[nodiscard]] bool loop() const noexcept { return loop_; }
    void setLoop(bool loop) noexcept { loop_ = loop; }
    [[nodiscard]] SoundClip clip() const noexcept { return clip_; }
    // Counts plays from the start, so the mixer can restart its voice.
    [[nodiscard]] unsigned playCount() const noexcept { return playCount_; }
    // Real time when the current play began (one-shot sounds end on their own in the mixer).
    [[nodiscard]] double startedAt() const noexcept { return startedAt_; }
    // The mixer reports that a one-shot clip has ended.
    void finished() noexcept { playing_ = false; }

  private:
    void traceOp(const char* op);
    SoundClip clip_;
    bool loop_;
    bool playOnLoad_;
    bool playing_ = false;
    bool paused_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    unsigned playCount_ = 0;
    double startedAt_ = 0;
};

}  // namespace owl
