#include "desktop/AudioOutput.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <system_error>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"

namespace owl::desktop {

namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The sound library prints a line of its own on stderr for every device it tries and misses
// ("ALSA lib ... cannot find card"); the game says once that it plays silently instead. The
// library is the one SDL loads, reached by name so the game links no sound library itself.
void silenceAlsaErrors() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;  // no ALSA: nothing to silence
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ignoreAlsaError);
}

}  // namespace

AudioOutput::AudioOutput() {
    silenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        message_ = std::string("no sound: ") + SDL_GetError();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = ClipSynth::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) {
        message_ = std::string("no sound: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const Clip* AudioOutput::clip(SoundClip id) {
    auto it = clips_.find(id);
    if (it == clips_.end()) {
        auto pending = synthesizing_.find(id);
        if (pending == synthesizing_.end()) {
            // Made on a thread of its own: the music takes a moment, and the frames (the very
            // first one among them) must not wait for it. Its voice starts once it is made.
            try {
                synthesizing_.emplace(id,
                                      std::async(std::launch::async, ClipSynth::synthesize, id));
                return nullptr;
            } catch (const std::system_error&) {
                it = clips_.emplace(id, std::make_unique<Clip>(ClipSynth::synthesize(id))).first;
            }
        } else {
            if (pending->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return nullptr;
            it = clips_.emplace(id, std::make_unique<Clip>(pending->second.get())).first;
            synthesizing_.erase(pending);
        }
    }
    return it->second->samples.empty() ? nullptr : it->second.get();
}

void AudioOutput::update(Engine& engine) {
    if (!device_) return;
    std::vector<AudioSource*> sources;
    engine.forEach<AudioSource>([&](AudioSource& s) { sources.push_back(&s); });
    // Clips are asked for outside the device lock: the music takes a moment to synthesize.
    for (AudioSource* s : sources)
        if (s->isPlaying()) clip(s->clip());

    std::vector<AudioSource*> ended;
    SDL_LockAudioDevice(device_);
    std::set<const void*> present;
    for (AudioSource* s : sources) {
        present.insert(s);
        Voice& v = voices_[s];
        const Clip* c = clip(s->clip());
        if (v.clip != c || v.playCount != s->playCount()) {
            v.clip = c;
            v.playCount = s->playCount();
            v.position = 0;
            v.ended = false;
        }
        if (v.ended && s->isPlaying() && !s->loop()) ended.push_back(s);
        v.volume = s->volume();
        v.pitch = std::clamp(s->pitch(), 0.05f, 4.0f);
        v.loop = s->loop();
        v.audible = c && s->isPlaying() && !s->paused() && s->object().activeInHierarchy();
    }
    for (auto it = voices_.begin(); it != voices_.end();)
        it = present.count(it->first) ? std::next(it) : voices_.erase(it);
    SDL_UnlockAudioDevice(device_);
    for (AudioSource* s : ended) s->finished();
}

void AudioOutput::callback(void* self, Uint8* stream, int length) {
    auto* output = static_cast<AudioOutput*>(self);
    const int frames = length / static_cast<int>(sizeof(float)) / output->channels_;
    output->mix(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::mix(float* out, int frames) {
    std::fill(out, out + frames * channels_, 0.0f);
    for (auto& [source, v] : voices_) {
        if (!v.audible || v.ended || !v.clip) continue;
        const auto& samples = v.clip->samples;
        const double size = static_cast<double>(samples.size());
        for (int f = 0; f < frames; ++f) {
            if (v.position >= size) {
                if (!v.loop) {
                    v.ended = true;
                    break;
                }
                v.position = std::fmod(v.position, size);
            }
            const auto i = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float next =
                i + 1 < samples.size() ? samples[i + 1] : (v.loop ? samples[0] : 0.0f);
            const float s = (samples[i] + (next - samples[i]) * frac) * v.volume;
            for (int ch = 0; ch < channels_; ++ch) out[f * channels_ + ch] += s;
            v.position += v.pitch;
        }
    }
    // A gentle limiter keeps many voices from clipping harshly.
    for (int i = 0; i < frames * channels_; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace owl::desktop
