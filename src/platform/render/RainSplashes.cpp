/*
 * Works out rain rings from the time and the camera position, then turns them into flat instances
 * to draw. at() gives each numbered slot its own repeating fall, with timing and place scattered
 * by hash(); gather() drops the rings behind the eye and rebuilds instances_ on each call.
 */
#include "render/RainSplashes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace owl {

namespace {

// The same few multiplies as the shaders' scatter.
float hash(float x, float y) {
    Vec3 q = glm::fract(Vec3(x, y, x) * 0.1031f);
    q += glm::dot(q, Vec3(q.y, q.z, q.x) + 33.33f);
    return glm::fract((q.x + q.y) * q.z);
}

// Shifts a value by whole spans into the span starting at origin; fmod keeps the sign, so a
// negative remainder needs one span more. With value 5, origin 87 and span 26 the remainder is -4,
// giving 87 + 22 = 109. A ring therefore keeps its place until the square's edge passes it.
float wrapped(float value, float origin, float span) {
    const float t = std::fmod(value - origin, span);
    return origin + (t < 0 ? t + span : t);
}

}  // namespace

std::vector<Splash> RainSplashes::at(const Vec3& eye, double time, float density) {
    std::vector<Splash> splashes;
    const int count = static_cast<int>(
        std::lround(static_cast<float>(kMostSplashes) * std::clamp(density, 0.0f, 1.0f)));
    splashes.reserve(static_cast<std::size_t>(count));
    // Kept small so the float sums stay exact over a long night.
    const double t = std::fmod(time, 3600.0);
    // A slot's timing and scatter do not depend on density, so heavier rain adds rings without
    // disturbing the others.
    for (int k = 0; k < count; ++k) {
        const float slot = static_cast<float>(k);
        const float period = 0.45f + 0.35f * hash(slot, 1.7f);
        // The whole part numbers the fall and the fraction is its age: 20.25 is a quarter through
        // fall 20, with radius 0.184 and strength 0.5625. The per-slot offset keeps the drops from
        // landing together.
        const double cycles = t / period + hash(slot, 9.1f);
        const double cycle = std::floor(cycles);
        const auto life = static_cast<float>(cycles - cycle);
        const auto c = static_cast<float>(std::fmod(cycle, 4096.0));
        // The fall number feeds both hashes, so the spot changes only when a new fall begins, at
        // full fade.
        const float u = hash(slot * 1.37f + c * 0.173f, c + 3.3f);
        const float v = hash(slot * 2.11f + 5.7f, c * 0.731f + slot * 0.19f);
        const float originX = eye.x - 0.5f * kSquare, originZ = eye.z - 0.5f * kSquare;
        Splash s;
        s.position = Vec3(wrapped(u * kSquare * 64.0f, originX, kSquare), kGround,
                          wrapped(v * kSquare * 64.0f, originZ, kSquare));
        s.radius = kLargest * (0.15f + 0.85f * std::sqrt(life));
        s.strength = (1.0f - life) * (1.0f - life);
        splashes.push_back(s);
    }
    return splashes;
}

void RainSplashes::gather(const Vec3& eye, const Vec3& forward, double time, float density) {
    instances_.clear();
    if (density <= 0.0f) return;
    for (const Splash& s : at(eye, time, density)) {
        const Vec3 to = s.position - eye;
        // Measured on the ground plane, with a metre of slack so that rings at the camera's feet
        // remain.
        if (to.x * forward.x + to.z * forward.z < -1.0f) continue;
        glm::mat4 m(1.0f);
        // The square is one unit wide, so scaling it by twice the radius makes it span the ring.
        m[0] = glm::vec4(2.0f * s.radius, 0, 0, 0);
        m[2] = glm::vec4(0, 0, 2.0f * s.radius, 0);
        m[3] = glm::vec4(s.position, 1);
        ShapeInstance instance{};
        std::copy_n(glm::value_ptr(m), 16, instance.model);
        instance.color[0] = 0.55f;
        instance.color[1] = 0.6f;
        instance.color[2] = 0.7f;
        instance.color[3] = s.strength * (0.6f + 0.4f * density);
        instance.lights.fill(-1.0f);
        instances_.push_back(instance);
    }
}

}  // namespace owl
