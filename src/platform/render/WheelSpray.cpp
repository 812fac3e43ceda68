#include "render/WheelSpray.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace owl {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDrag = 2.2f;  // per second: mist slows quickly in the air
constexpr float kGround = 0.05f;

}  // namespace

float WheelSpray::random() {
    // xorshift32, as the sparks have it.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

void WheelSpray::roll(const Vec3& contact, const Vec3& velocity, const Vec3& outward, float wetness,
                      float seconds, float& owed) {
    const Vec3 level(velocity.x, 0.0f, velocity.z);
    const float speed = glm::length(level);
    if (wetness <= 0.0f || seconds <= 0.0f || speed < kSlowest) {
        owed = 0.0f;
        return;
    }
    owed += speed * seconds * kPuffsPerMetre * std::min(wetness, 1.0f);
    const Vec3 ahead = level / speed;
    const Vec3 side(ahead.z, 0.0f, -ahead.x);
    // The faster the tyre, the harder it throws: back off the tread and up.
    const float thrown = std::min(2.0f + 0.3f * speed, 7.0f);
    for (; owed >= 1.0f; owed -= 1.0f) {
        if (puffs_.size() >= kMostPuffs) puffs_.erase(puffs_.begin());
        SprayPuff puff;
        // Spread along the stretch rolled this frame, so a fast wheel leaves an even trail.
        puff.position = contact - ahead * 0.3f - level * (seconds * random()) +
                        outward * (0.15f + 0.2f * random()) + Vec3(0.0f, 0.1f, 0.0f);
        // Mostly along with the wheel (the air it drags), the rest thrown back, out of the
        // side and up.
        puff.velocity = level * 0.55f - ahead * (thrown * (0.4f + 0.3f * random())) +
                        outward * (thrown * (0.5f + 0.5f * random())) +
                        side * (thrown * 0.2f * (random() - 0.5f)) +
                        Vec3(0.0f, thrown * (0.35f + 0.3f * random()), 0.0f);
        puff.position.y = std::max(puff.position.y, kGround);  // a tyre sunk in its springs
        puff.life = kShortestLife + (kLongestLife - kShortestLife) * random();
        puffs_.push_back(puff);
    }
}

void WheelSpray::step(float seconds) {
    if (seconds <= 0) return;
    const float keep = 1.0f / (1.0f + kDrag * seconds);
    for (SprayPuff& puff : puffs_) {
        puff.age += seconds;
        puff.velocity *= keep;
        puff.velocity.y -= kGravity * 0.35f * seconds;  // fine mist falls slowly
        puff.position += puff.velocity * seconds;
        if (puff.position.y < kGround) {
            puff.position.y = kGround;
            puff.velocity.y = 0.0f;
        }
    }
    std::erase_if(puffs_, [](const SprayPuff& p) { return p.age >= p.life; });
}

float WheelSpray::strength(float age, float life) {
    if (life <= 0 || age < 0 || age >= life) return 0.0f;
    const float t = age / life;
    const float left = 1.0f - t;
    return std::min(t * 8.0f, 1.0f) * left * left;
}

void WheelSpray::gather(const Vec3& eye) {
    instances_.clear();
    const Vec3 mist(0.5f, 0.55f, 0.62f);
    for (const SprayPuff& puff : puffs_) {
        const float shows = strength(puff.age, puff.life);
        if (shows <= 0) continue;
        Vec3 toEye = eye - puff.position;
        const float distance = glm::length(toEye);
        toEye = distance > 1e-3f ? toEye / distance : Vec3(0, 0, -1);
        Vec3 right = glm::cross(Vec3(0, 1, 0), toEye);
        const float length = glm::length(right);
        right = length > 1e-4f ? right / length : Vec3(1, 0, 0);
        const Vec3 up = glm::cross(toEye, right);
        const float size = kSmallest + (kLargest - kSmallest) * (puff.age / puff.life);
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(right * size, 0);
        m[1] = glm::vec4(toEye, 0);
        m[2] = glm::vec4(up * size, 0);
        m[3] = glm::vec4(puff.position, 1);
        ShapeInstance instance{};
        std::copy_n(glm::value_ptr(m), 16, instance.model);
        instance.color[0] = mist.x;
        instance.color[1] = mist.y;
        instance.color[2] = mist.z;
        instance.color[3] = 0.4f * shows;
        instance.lights.fill(-1.0f);
        instances_.push_back(instance);
    }
}

}  // namespace owl
