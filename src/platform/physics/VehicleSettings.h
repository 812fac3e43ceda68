#pragma once
// The vehicle sounds' global ceilings: maximum brake, crash, gear-shift and wind volumes. They
// belong to the physics world, so they outlive scene loads: a mute stays until the game next
// applies the volumes.
#include <string_view>

namespace owl {

class Trace;

class VehicleSettings {
  public:
    explicit VehicleSettings(Trace& trace) : trace_(trace) {}

    [[nodiscard]] float maxBrakeSoundVolume() const noexcept { return brake_; }
    [[nodiscard]] float maxCrashSoundVolume() const noexcept { return crash_; }
    [[nodiscard]] float maxGearShiftSoundVolume() const noexcept { return gearShift_; }
    [[nodiscard]] float maxWindSoundVolume() const noexcept { return wind_; }
    // Each clamps to 0..1 and writes a `volume` trace line for "VehicleSettings/<field>".
    void setMaxBrakeSoundVolume(float volume) { set(brake_, "maxBrakeSoundVolume", volume); }
    void setMaxCrashSoundVolume(float volume) { set(crash_, "maxCrashSoundVolume", volume); }
    void setMaxGearShiftSoundVolume(float volume) {
        set(gearShift_, "maxGearShiftSoundVolume", volume);
    }
    void setMaxWindSoundVolume(float volume) { set(wind_, "maxWindSoundVolume", volume); }

  private:
    void set(float& field, std::string_view name, float volume);
    Trace& trace_;
    float brake_ = 1.0f, crash_ = 1.0f, gearShift_ = 1.0f, wind_ = 1.0f;
};

}  // namespace owl
