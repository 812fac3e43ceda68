#include "render/WetReflections.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "render/LightSource.h"

namespace owl {

namespace {

struct Candidate {
    Vec3 position{0.0f};
    Vec3 color{0.0f};
    float distance = 0;
};

}  // namespace

ReflectionStreak WetReflections::streak(const Vec3& light, const Vec3& eye) {
    ReflectionStreak s;
    if (light.y <= 0.0f || eye.y <= 0.0f) return s;
    const Vec3 foot(light.x, kGround, light.z);
    const Vec3 under(eye.x, kGround, eye.z);
    const float span = glm::length(foot - under);
    if (span < 1e-3f) return s;
    // A flat mirror shows the light where the line from the eye to the light's image below the
    // road crosses it; a wet road's ripples smear that point along the line of sight, far more
    // towards the eye than away from it.
    const float mirror = eye.y / (eye.y + light.y);  // share of the way from the eye to the foot
    const float towardsEye = std::max(0.0f, mirror - 0.55f * mirror);
    const float towardsLight = std::min(1.0f, mirror + 0.45f * (1.0f - mirror));
    s.nearEye = under + (foot - under) * towardsEye;
    s.nearLight = under + (foot - under) * towardsLight;
    s.width = std::clamp(0.35f + 0.015f * span, 0.35f, 1.4f);
    return s;
}

void WetReflections::gather(const Engine& engine, const Vec3& eye, const Vec3& forward,
                            float wetness) {
    instances_.clear();
    if (wetness <= 0.0f) return;
    std::vector<Candidate> lights;
    engine.forEach<LightSource>([&](LightSource& source) {
        const SceneObject& object = source.object();
        if (!object.activeInHierarchy() || object.destroying() || source.intensity <= 0) return;
        const Vec3 at = object.position();
        const Vec3 toLight = at - eye;
        const float distance = glm::length(Vec2(toLight.x, toLight.z));
        if (distance > kReach || glm::dot(toLight, forward) < 0.0f) return;
        float facing = 1.0f;
        if (source.kind == LightKind::Spot) {
            // A lamp beaming away from the eye shows little of itself in the road.
            Vec3 beam = object.rotation() * Vec3(0, 0, 1);
            beam.y = 0;
            const float along = glm::length(beam);
            const Vec3 back(-toLight.x, 0.0f, -toLight.z);
            const float toEye =
                along > 1e-4f && distance > 1e-4f ? glm::dot(beam / along, back / distance) : 0.0f;
            facing = 0.2f + 0.8f * std::max(toEye, 0.0f);
        }
        const Vec3 color =
            Vec3(source.color.r, source.color.g, source.color.b) * (source.intensity * facing);
        lights.push_back({at, color, distance});
    });
    std::sort(lights.begin(), lights.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    if (lights.size() > kMostStreaks) lights.resize(kMostStreaks);
    for (const Candidate& light : lights) {
        const ReflectionStreak s = streak(light.position, eye);
        if (s.width <= 0) continue;
        const Vec3 along = s.nearLight - s.nearEye;
        const float length = glm::length(along);
        if (length < 1e-3f) continue;
        const Vec3 unit = along / length;
        const Vec3 across(unit.z, 0.0f, -unit.x);
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(across * s.width, 0);
        m[1] = glm::vec4(0, 1, 0, 0);
        m[2] = glm::vec4(along, 0);  // plane's +z towards the light
        m[3] = glm::vec4((s.nearLight + s.nearEye) * 0.5f, 1);
        ShapeInstance instance{};
        std::copy_n(glm::value_ptr(m), 16, instance.model);
        // Fainter far off, where the streak is thinner than the road's grain.
        const float fade = 0.7f * wetness * (1.0f - light.distance / kReach);
        instance.color[0] = light.color.x;
        instance.color[1] = light.color.y;
        instance.color[2] = light.color.z;
        instance.color[3] = fade;
        instance.lights.fill(-1.0f);
        instances_.push_back(instance);
    }
}

}  // namespace owl
