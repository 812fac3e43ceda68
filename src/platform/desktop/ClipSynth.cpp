/*
 * Computes the game's sounds as mono sample buffers. ClipSynth::synthesize picks a generator,
 * which allocates a silent buffer of the clip's length and fills it with sines, shaped noise or
 * calls to tone, which add on top of what is there. The generators share no changing state and
 * start their noise from fixed seeds, so a clip comes out the same each time and AudioOutput can
 * make several at once on separate threads.
 */
#include "desktop/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace owl::desktop {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRate = static_cast<float>(ClipSynth::kSampleRate);

std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

// A linear congruential generator whose state wraps at 32 bits. The top 24 bits are kept, as the
// low ones repeat soonest; they fit a float exactly and map to -1 up to just below 1. The caller
// owns the state.
float noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
}

// A sine tone with a short attack and an exponential decay, added into `out` at `start`.
void tone(std::vector<float>& out, float start, float seconds, float hz, float gain, float decay,
          float harmonics = 0.0f) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto n = static_cast<std::size_t>(seconds * kRate);
    // A tone that would run past the buffer is cut at its end rather than growing it.
    for (std::size_t i = 0; i < n && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The 10 ms ramp starts the tone from zero, which avoids a click at its onset.
        const float env = std::min(t / 0.01f, 1.0f) * std::exp(-t * decay);
        const float s = std::sin(kTau * hz * t) + harmonics * std::sin(2 * kTau * hz * t);
        out[first + i] += gain * env * s;
    }
}

// The partials make 55, 110, 165 and 30 whole cycles in the one second; a fractional frequency or
// length would leave a jump at the seam.
Clip engineDrone() {
    // A whole number of periods of every partial, so the loop never clicks.
    Clip c{silence(1.0f), true};
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        c.samples[i] = 0.30f * std::sin(kTau * 55 * t) + 0.18f * std::sin(kTau * 110 * t) +
                       0.10f * std::sin(kTau * 165 * t + 0.5f) + 0.06f * std::sin(kTau * 30 * t);
    }
    return c;
}

// Both tones are whole hertz, so the one-second loop meets itself, and tanh keeps that period
// while holding the level below 0.35.
Clip horn() {
    Clip c{silence(1.0f), true};
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float a = std::sin(kTau * 350 * t), b = std::sin(kTau * 440 * t);
        // Soft clipping gives the two tones a brassy edge.
        c.samples[i] = 0.35f * std::tanh(2.2f * (a + b));
    }
    return c;
}

Clip click() {
    Clip c{silence(0.05f)};
    // The decay outruns the attack: the envelope peaks at about 0.31 near 8 ms, so the click stays
    // far below its gain of 0.5.
    tone(c.samples, 0, 0.05f, 1800, 0.5f, 120);
    return c;
}

Clip engineStart() {
    Clip c{silence(1.4f)};
    std::uint32_t seed = 7;
    float phase = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 20 + 40 * std::min(t / 1.0f, 1.0f);
        // The phase is summed step by step because the pitch moves. Using sin(kTau * hz * t)
        // instead would sweep too fast, reaching 100 Hz after a second rather than 60.
        phase += kTau * hz / kRate;
        const float crank = t < 0.6f ? 0.5f + 0.5f * std::sin(kTau * 9 * t) : 1.0f;
        // Fades in over 50 ms and out over the last 0.3 s; at 1.25 s the factor is one half.
        const float env =
            std::min(t / 0.05f, 1.0f) * (t > 1.1f ? std::max(0.0f, (1.4f - t) / 0.3f) : 1.0f);
        c.samples[i] = env * crank *
                       (0.4f * std::sin(phase) + 0.2f * std::sin(2 * phase) + 0.08f * noise(seed));
    }
    return c;
}

Clip reversingBeep() {
    Clip c{silence(1.0f), true};
    tone(c.samples, 0, 0.45f, 1000, 0.35f, 0.5f);
    // The slow decay leaves the tone at about 0.8 of its level when it stops, so its last 50 ms
    // are ramped down to zero to avoid a click. The silence after it spaces the beeps when the
    // clip loops.
    for (std::size_t i = static_cast<std::size_t>(0.4f * kRate);
         i < static_cast<std::size_t>(0.45f * kRate); ++i)
        c.samples[i] *= (0.45f * kRate - static_cast<float>(i)) / (0.05f * kRate);
    return c;
}

Clip brakeHiss() {
    Clip c{silence(0.7f)};
    std::uint32_t seed = 11;
    float low = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float white = noise(seed);
        // low follows the slow part of the noise; subtracting it below leaves the high part, the
        // hiss.
        low += 0.2f * (white - low);
        c.samples[i] = 0.35f * (white - low) * std::min(t / 0.02f, 1.0f) * std::exp(-t * 4.0f);
    }
    return c;
}

Clip chime() {
    Clip c{silence(1.6f)};
    tone(c.samples, 0.0f, 1.0f, 659.3f, 0.3f, 3.0f, 0.3f);
    tone(c.samples, 0.35f, 1.2f, 523.3f, 0.3f, 2.5f, 0.3f);
    return c;
}

Clip jingle(bool win) {
    Clip c{silence(1.8f)};
    const float upNotes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    const float downNotes[] = {392.0f, 370.0f, 349.2f, 261.6f};
    const float* notes = win ? upNotes : downNotes;
    // Notes start 0.16 s apart but last 0.4 s, so they overlap. The final one rings longer and
    // ends at 1.68 s, inside the 1.8 s buffer.
    for (int i = 0; i < 4; ++i)
        tone(c.samples, 0.16f * i, i == 3 ? 1.2f : 0.4f, notes[i], 0.25f, i == 3 ? 2.0f : 6.0f,
             win ? 0.25f : 0.5f);
    return c;
}

Clip gearShift() {
    // A short mechanical clunk: a low knock, the gears' brief metallic tick and a puff of noise.
    Clip c{silence(0.18f)};
    tone(c.samples, 0.0f, 0.12f, 95, 0.45f, 45, 0.6f);
    tone(c.samples, 0.015f, 0.05f, 2400, 0.12f, 160);
    std::uint32_t seed = 5;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Added to the tones already there, so it must come after the buffer is made and must not
        // assign.
        c.samples[i] += 0.15f * noise(seed) * std::exp(-t * 70.0f);
    }
    return c;
}

Clip crash() {
    // A heavy thud under a crunch of low-passed noise that rattles away.
    Clip c{silence(0.6f)};
    tone(c.samples, 0.0f, 0.4f, 55, 0.6f, 9, 0.4f);
    std::uint32_t seed = 23;
    float low = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += 0.35f * (noise(seed) - low);
        // Swings the noise between 0.2 and 1 of its level 31 times a second.
        const float rattle = 0.6f + 0.4f * std::sin(kTau * 31 * t);
        c.samples[i] += 0.55f * low * rattle * std::min(t / 0.003f, 1.0f) * std::exp(-t * 8.0f);
    }
    return c;
}

Clip nightMusic() {
    // Slow minor-seventh pads over a soft pulse; 16 s, faded at the seams so it loops.
    Clip c{silence(16.0f), true};
    const float chords[4][3] = {{220.0f, 261.6f, 329.6f},
                                {174.6f, 220.0f, 261.6f},
                                {196.0f, 246.9f, 293.7f},
                                {164.8f, 196.0f, 246.9f}};
    for (int bar = 0; bar < 4; ++bar) {
        for (float hz : chords[bar]) {
            // The loop below has no bounds check: four bars of 4 s must fill the 16 s buffer
            // exactly, 705600 samples.
            const auto first = static_cast<std::size_t>(bar * 4.0f * kRate);
            for (std::size_t i = 0; i < static_cast<std::size_t>(4.0f * kRate); ++i) {
                const float t = static_cast<float>(i) / kRate;
                // Half a sine per bar: zero at both ends and full at 2 s, so chord changes and the
                // loop seam fall where the pads are silent.
                const float env = std::sin(3.14159265f * t / 4.0f);
                c.samples[first + i] +=
                    0.06f * env * (std::sin(kTau * hz * t) + 0.3f * std::sin(kTau * hz * 0.5f * t));
            }
        }
        // Eight beats half a second apart, an octave above the chord's first note. The last ends
        // 3.95 s into the bar, before the next chord.
        for (int beat = 0; beat < 8; ++beat)
            tone(c.samples, bar * 4.0f + beat * 0.5f, 0.45f, chords[bar][0] * 2, 0.035f, 7.0f);
    }
    return c;
}

}  // namespace

Clip ClipSynth::synthesize(SoundClip clip) {
    switch (clip) {
        // AudioOutput::clip turns an empty clip into null, so its source makes no sound.
        case SoundClip::None:
            return {};
        case SoundClip::Music:
            return nightMusic();
        case SoundClip::Horn:
            return horn();
        case SoundClip::Click:
            return click();
        case SoundClip::EngineStart:
            return engineStart();
        case SoundClip::EngineDrone:
            return engineDrone();
        case SoundClip::ReversingBeep:
            return reversingBeep();
        case SoundClip::BrakeHiss:
            return brakeHiss();
        case SoundClip::Chime:
            return chime();
        case SoundClip::WinJingle:
            return jingle(true);
        case SoundClip::FailJingle:
            return jingle(false);
        case SoundClip::GearShift:
            return gearShift();
        case SoundClip::Crash:
            return crash();
    }
    // Reached only by a value that matches no case; it gives the same empty clip as None.
    return {};
}

}  // namespace owl::desktop
