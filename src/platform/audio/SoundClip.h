#pragma once
// Which sound an audio source plays: chosen where the source is built, so the mixer never
// guesses a sound from an object's name.
namespace owl {

enum class SoundClip {
    None,  // silent
    Music,
    Horn,
    Click,
    EngineStart,
    EngineDrone,
    ReversingBeep,
    BrakeHiss,
    Chime,
    WinJingle,
    FailJingle,
    GearShift,
    Crash,
};

}  // namespace owl
