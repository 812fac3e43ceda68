#pragma once
// Drives a bus on a raycast vehicle: reads the driving input each fixed step (while it may be
// controlled and the input reaches it), an automatic gearbox (the brake held at a standstill
// engages reverse, the throttle engages drive), brakes, speed-sensitive steering and a city bus's
// top speed. It plays the engine, reversing, brake and crash sounds, bounding them by its volume
// values and the global vehicle settings.
#include "core/Component.h"
#include "core/FreshOnCopy.h"
#include "core/Math.h"
#include "physics/PhysicsLink.h"
#include "physics/VehicleDefinition.h"
#include "physics/VehicleTags.h"

namespace owl {

class AudioSource;
class SceneObject;

class VehicleController : public ComponentOf<VehicleController> {
  public:
    VehicleController() = default;
    explicit VehicleController(const VehicleDefinition& definition)
        : definition(definition), engineTorque(definition.engineTorque) {}
    VehicleController(const VehicleController&) = default;
    VehicleController& operator=(const VehicleController&) = delete;
    ~VehicleController() override;

    // Builds a whole bus on `bus`: body, a body collider and a door trigger tagged as the game
    // asks, sound sources and this controller. Returns the controller.
    static VehicleController& assemble(SceneObject& bus, const VehicleDefinition& definition,
                                       const VehicleTags& tags);

    VehicleDefinition definition;
    // False: throttle, brake and steering input are ignored and the bus rolls on.
    bool canControl = true;
    // False: the engine is off, gives no drive and makes no sound.
    bool engineRunning = true;
    float engineTorque = 400.0f;  // N·m; the garage writes it per upgrade

    Ref<AudioSource> highRevsEngineOffSound;  // high revs with the throttle released
    Ref<AudioSource> highRevsEngineSound;
    Ref<AudioSource> idleEngineSound;
    Ref<AudioSource> reversingSound;
    Ref<AudioSource> brakeSound;
    Ref<AudioSource> crashSound;
    Ref<AudioSource> gearShiftSound;

    // The engine sources stay within these: idle at most the idle volume, high revs between the
    // minimum and the maximum. Each write is traced as `volume` for "<bus>/<field>".
    [[nodiscard]] float idleEngineSoundVolume() const noexcept { return idleVolume_; }
    [[nodiscard]] float maxEngineSoundVolume() const noexcept { return maxVolume_; }
    [[nodiscard]] float minEngineSoundVolume() const noexcept { return minVolume_; }
    void setIdleEngineSoundVolume(float volume);
    void setMaxEngineSoundVolume(float volume);
    void setMinEngineSoundVolume(float volume);

    // -1 in reverse, 0 in neutral (before the first throttle), 1 in drive.
    [[nodiscard]] int direction() const noexcept { return direction_; }
    // The forward gear (1..4) in drive; 0 otherwise.
    [[nodiscard]] int gear() const noexcept { return direction_ == 1 ? gear_ : 0; }
    // Along the bus's heading: negative while backing up.
    [[nodiscard]] float speedKmh() const noexcept { return speed_ * 3.6f; }
    [[nodiscard]] float rpm() const noexcept { return rpm_; }
    // The brakes are on this step (the pedal against the way the bus is going).
    [[nodiscard]] bool braking() const noexcept { return braking_; }
    [[nodiscard]] float steerDegrees() const noexcept;

    // Back in first gear with the brake-to-reverse count cleared, as for a bus standing still:
    // a bus stopped by code does not clatter down through the gears at its first step.
    void resetGearbox() noexcept;

    // Puts the bus at `position`, facing `towards` (level), moving towards it at `speed` m/s.
    void teleport(const Vec3& position, const Vec3& towards, float speed);

    void onLoad() override;
    void onDestroyed() override;
    void onCollision(SceneObject& other) override;

    // The physics world, before each fixed step.
    void fixedStep(float dt);
    // The physics world is going away.
    void detachFromWorld();

  private:
    struct Wheels;
    void build();
    void release();
    void shiftGears(float wheelRpm);
    void updateSounds(float drive, bool braking);
    void setValue(float& field, const char* name, float volume);

    float idleVolume_ = 1.0f, maxVolume_ = 1.0f, minVolume_ = 0.0f;
    int direction_ = 0;
    int gear_ = 1;
    bool braking_ = false;
    float speed_ = 0, lastSpeed_ = 0, rpm_ = 0, steer_ = 0, steerTarget_ = 0;
    float standstillBraking_ = 0;  // seconds the brake has been held at a standstill
    PhysicsLink link_;
    FreshOnCopy<Wheels*> wheels_;  // Bullet's vehicle; never copied with a template
};

}  // namespace owl
