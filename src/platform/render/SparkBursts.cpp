#include "render/SparkBursts.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace owl {

float SparkBursts::random() {
    // xorshift32: enough scatter for sparks, and no draw on the game's own generator.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

void SparkBursts::burst(const Vec3& at, const Vec3& away) {
    Vec3 out(away.x, 0.0f, away.z);
    const float length = glm::length(out);
    out = length > 1e-4f ? out / length : Vec3(0, 0, 1);
    const Vec3 side(out.z, 0.0f, -out.x);
    for (int i = 0; i < kSparksPerBurst; ++i) {
        if (sparks_.size() >= kMostSparks) sparks_.erase(sparks_.begin());
        // A fan about the way out, wider than it is tall, most of it rising.
        const float spread = (random() - 0.5f) * 3.0f;
        const float rise = 0.4f + 1.1f * random();
        const float speed = 3.0f + 5.5f * random();
        Vec3 direction = out * std::cos(spread) + side * std::sin(spread);
        direction = glm::normalize(direction + Vec3(0.0f, rise, 0.0f));
        Spark spark;
        spark.position = at;
        spark.velocity = direction * speed;
        spark.life = kShortestLife + (kLongestLife - kShortestLife) * random();
        sparks_.push_back(spark);
    }
    flashes_.push_back({at, 0.0f});
}

void SparkBursts::step(float seconds) {
    if (seconds <= 0) return;
    for (Spark& spark : sparks_) {
        spark.age += seconds;
        spark.velocity.y -= kGravity * seconds;
        spark.position += spark.velocity * seconds;
        if (spark.position.y < kGround && spark.velocity.y < 0) {
            // Skips off the road, losing most of its speed.
            spark.position.y = kGround;
            spark.velocity.y *= -0.35f;
            spark.velocity.x *= 0.6f;
            spark.velocity.z *= 0.6f;
        }
    }
    std::erase_if(sparks_, [](const Spark& s) { return s.age >= s.life; });
    for (SparkFlash& flash : flashes_) flash.age += seconds;
    std::erase_if(flashes_, [](const SparkFlash& f) { return f.age >= kFlashSeconds; });
}

namespace {

// A unit square (x and z from -0.5 to 0.5) spanned by `x` and `z` about `centre`.
ShapeInstance spanned(const Vec3& centre, const Vec3& x, const Vec3& z, const Vec3& color,
                      float strength) {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(glm::normalize(glm::cross(z, x)), 0);
    m[2] = glm::vec4(z, 0);
    m[3] = glm::vec4(centre, 1);
    ShapeInstance instance{};
    std::copy_n(glm::value_ptr(m), 16, instance.model);
    instance.color[0] = color.x;
    instance.color[1] = color.y;
    instance.color[2] = color.z;
    instance.color[3] = strength;
    instance.lights.fill(-1.0f);
    return instance;
}

// A direction square to `v`, or any when `v` runs along the other.
Vec3 across(const Vec3& v, const Vec3& toEye) {
    Vec3 side = glm::cross(v, toEye);
    const float length = glm::length(side);
    if (length > 1e-5f) return side / length;
    side = glm::cross(v, Vec3(0, 1, 0));
    const float other = glm::length(side);
    return other > 1e-5f ? side / other : Vec3(1, 0, 0);
}

}  // namespace

void SparkBursts::gather(const Vec3& eye) {
    sparkInstances_.clear();
    flashInstances_.clear();
    const Vec3 sparkColor(1.0f, 0.72f, 0.3f);
    for (const Spark& spark : sparks_) {
        // The streak is the path of the last few hundredths of a second, hot end first.
        const float speed = glm::length(spark.velocity);
        const Vec3 along = speed > 1e-3f ? spark.velocity / speed : Vec3(0, 1, 0);
        const float length = std::clamp(speed * 0.04f, 0.05f, 0.35f);
        const Vec3 centre = spark.position - along * (0.5f * length);
        const Vec3 side = across(along, eye - centre) * 0.012f;
        const float burnt = spark.age / spark.life;
        sparkInstances_.push_back(
            spanned(centre, side, along * length, sparkColor, 2.5f * (1.0f - burnt * burnt)));
    }
    const Vec3 flashColor(1.0f, 0.8f, 0.5f);
    for (const SparkFlash& flash : flashes_) {
        const float strength = flashStrength(flash.age);
        if (strength <= 0) continue;
        // The pool on the ground: what the flash lights around it.
        const Vec3 foot(flash.position.x, kGround + 0.01f, flash.position.z);
        flashInstances_.push_back(
            spanned(foot, Vec3(9.0f, 0, 0), Vec3(0, 0, 9.0f), flashColor, 0.8f * strength));
        // The glow at the point itself, facing the eye.
        Vec3 toEye = eye - flash.position;
        const float distance = glm::length(toEye);
        toEye = distance > 1e-3f ? toEye / distance : Vec3(0, 0, -1);
        const Vec3 right = across(Vec3(0, 1, 0), toEye);
        const Vec3 up = glm::cross(toEye, right);
        flashInstances_.push_back(spanned(flash.position + toEye * 0.3f, right * 2.2f, up * 2.2f,
                                          flashColor, 1.6f * strength));
    }
}

std::vector<PickedLight> SparkBursts::flashLights() const {
    std::vector<PickedLight> lights;
    for (const SparkFlash& flash : flashes_) {
        const float strength = flashStrength(flash.age);
        if (strength <= 0) continue;
        PickedLight light;
        light.position = flash.position + Vec3(0.0f, 0.4f, 0.0f);
        light.range = kFlashReach;
        light.intensity = 4.0f * strength;
        light.color = Vec3(1.0f, 0.78f, 0.5f) * light.intensity;
        lights.push_back(light);
    }
    return lights;
}

float SparkBursts::flashStrength(float age) {
    if (age < 0 || age >= kFlashSeconds) return 0.0f;
    const float left = 1.0f - age / kFlashSeconds;
    return left * left;
}

}  // namespace owl
