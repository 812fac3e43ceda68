/*
 * Holds the play state and volume of a sound source and traces their changes; no sound is made
 * here. Sources on template objects change state too, but leave the engine's clock and trace
 * alone.
 */
#include "audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Trace.h"

namespace owl {

void AudioSource::onLoad() {
    if (playOnLoad_) play();
}

void AudioSource::traceOp(const char* op) {
    if (object().isTemplate()) return;
    engine()
        .trace()
        .line("sound")
        .str("object", object().path())
        .str("op", op)
        .num("volume", volume_);
}

void AudioSource::play() {
    playing_ = true;
    paused_ = false;
    // Counted even when already playing, which is how a restart shows.
    ++playCount_;
    if (!object().isTemplate()) startedAt_ = engine().time().realTime();
    traceOp("play");
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    traceOp("stop");
}

void AudioSource::pause() {
    // Tested before playing_ is cleared; pausing a stopped source leaves it unpaused.
    if (playing_) paused_ = true;
    playing_ = false;
    traceOp("pause");
}

// NaN needs its own test because std::clamp would return it unchanged.
void AudioSource::setVolume(float volume) {
    // NaN or out-of-range volumes never reach the mixer.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (object().isTemplate()) return;
    engine().trace().line("volume").str("object", object().path()).num("value", volume_);
}

}  // namespace owl
