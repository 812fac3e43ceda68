#pragma once
// The sparks of a knock: a burst of short-lived bright specks thrown from the point of contact,
// falling under gravity and skipping off the road until each one's life runs out, and a flash
// that lights the spot for a moment. Stepped in game time by the renderer (a paused game holds
// them still); its own random numbers, so the game's are never drawn from. Pure logic, so it
// is tested headless.
#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "render/LightPicker.h"
#include "render/ShapeBatches.h"

namespace owl {

struct Spark {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0;
    float life = 0;  // seconds it burns for
};

struct SparkFlash {
    Vec3 position{0.0f};
    float age = 0;
};

class SparkBursts {
  public:
    static constexpr int kSparksPerBurst = 60;
    static constexpr std::size_t kMostSparks = 320;
    static constexpr float kShortestLife = 0.25f, kLongestLife = 0.65f;
    static constexpr float kFlashSeconds = 0.15f;
    static constexpr float kGravity = 9.81f;
    static constexpr float kGround = 0.02f;  // the road's height, where sparks skip

    // Throws a burst from `at`, mostly towards `away` (level) and up.
    void burst(const Vec3& at, const Vec3& away);
    // Moves every spark on by `seconds` and lets the burnt-out ones and the spent flashes go.
    void step(float seconds);

    [[nodiscard]] const std::vector<Spark>& sparks() const noexcept { return sparks_; }
    [[nodiscard]] const std::vector<SparkFlash>& flashes() const noexcept { return flashes_; }
    // How bright a flash is at `age`: 1 when it starts, 0 when it is over.
    [[nodiscard]] static float flashStrength(float age);
    // Each flash as a point light that lights what stands around it while it lasts.
    [[nodiscard]] std::vector<PickedLight> flashLights() const;
    static constexpr float kFlashReach = 10.0f;  // metres
    [[nodiscard]] bool empty() const noexcept { return sparks_.empty() && flashes_.empty(); }

    // Lays out what is drawn as seen from `eye`: each spark a thin streak along its flight,
    // turned to face the eye; each flash a bright pool on the ground under it and a glow at
    // its point, facing the eye.
    void gather(const Vec3& eye);
    [[nodiscard]] const std::vector<ShapeInstance>& sparkInstances() const noexcept {
        return sparkInstances_;
    }
    [[nodiscard]] const std::vector<ShapeInstance>& flashInstances() const noexcept {
        return flashInstances_;
    }

  private:
    [[nodiscard]] float random();  // 0..1
    std::vector<Spark> sparks_;
    std::vector<SparkFlash> flashes_;
    std::vector<ShapeInstance> sparkInstances_, flashInstances_;
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace owl
