#pragma once
// The spray a rolling tyre throws off a wet road: soft puffs of mist that leave the back of the
// tyre, rise and spread a little as they fall behind, and thin out to nothing within a second.
// The faster the wheel and the heavier the rain, the more puffs. Stepped in game time by the
// renderer (a paused game holds them still); its own random numbers, so the game's are never
// drawn from. Pure logic, so it is tested headless.
#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "render/ShapeBatches.h"

namespace owl {

struct SprayPuff {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0;
    float life = 0;  // seconds it lasts
};

class WheelSpray {
  public:
    static constexpr float kSlowest = 2.5f;        // m/s: slower, the tyre throws nothing
    static constexpr float kPuffsPerMetre = 1.2f;  // at full rain, per wheel
    static constexpr std::size_t kMostPuffs = 72;
    static constexpr float kShortestLife = 0.45f, kLongestLife = 0.8f;
    static constexpr float kSmallest = 0.5f, kLargest = 1.8f;  // metres across, new to old

    // A wheel touching the road at `contact` and moving at `velocity` rolled for `seconds` in
    // rain of `wetness` (0..1); `outward` (level) points out of the vehicle's side past the
    // tyre, where the spray leaves the wheel arch. `owed` carries the share of a puff left over
    // to the next call.
    void roll(const Vec3& contact, const Vec3& velocity, const Vec3& outward, float wetness,
              float seconds, float& owed);
    // Moves every puff on by `seconds` and lets the spent ones go.
    void step(float seconds);
    // Lays out the puffs as squares turned to face `eye`, each fading as it ages.
    void gather(const Vec3& eye);

    [[nodiscard]] const std::vector<SprayPuff>& puffs() const noexcept { return puffs_; }
    [[nodiscard]] const std::vector<ShapeInstance>& instances() const noexcept {
        return instances_;
    }
    // How strongly a puff shows at `age` of `life`: rising quickly, then thinning out.
    [[nodiscard]] static float strength(float age, float life);

  private:
    [[nodiscard]] float random();  // 0..1
    std::vector<SprayPuff> puffs_;
    std::vector<ShapeInstance> instances_;
    std::uint32_t seed_ = 0x2545f491u;
};

}  // namespace owl
