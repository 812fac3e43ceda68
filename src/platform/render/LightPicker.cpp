/*
 * Picks the lights that matter near the camera, then the few that reach a given shape. pick()
 * collects and ranks lights into table_, replacing the previous table. addPassing() can then slip
 * in a short-lived light, so it has to run after pick(). lightsFor() only reads table_ and hands
 * back positions in it, so those indices hold good only until the table changes again.
 */
#include "render/LightPicker.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "render/LightSource.h"

namespace owl {

void LightPicker::pick(const Engine& engine, const Vec3& eye, float cullDistance) {
    std::vector<PickedLight> lights;
    engine.forEach<LightSource>([&](LightSource& light) {
        // lightsFor() divides by the range squared, so a light without range must not get into the
        // table from here.
        if (!light.object().activeInHierarchy() || light.intensity <= 0 || light.range <= 0) return;
        if (hiddenParts_ & lookBit(light.lookPart)) return;
        // The fixed lamps are baked into the light map; the table holds the lights that move.
        if (light.fixed && light.kind == LightKind::Point) return;
        const Color& c = light.color;
        lights.push_back({light.object().position(), light.range,
                          Vec3(c.r, c.g, c.b) * light.intensity, light.intensity,
                          light.kind == LightKind::Spot, light.object().forward(),
                          light.spotAngle});
    });
    pick(std::move(lights), eye, cullDistance);
}

void LightPicker::pick(std::vector<PickedLight> lights, const Vec3& eye, float cullDistance) {
    struct Ranked {
        float score;
        std::size_t index;
    };
    std::vector<Ranked> ranked;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        // The gap runs from the eye to the edge of the light's reach and is negative inside it. A
        // light 30 m off with range 12 and intensity 2 has gap 18 and score 6, which beats one 10
        // m off with range 2 and intensity 1 (gap 8, score 7).
        const float gap = glm::distance(lights[i].position, eye) - lights[i].range;
        if (gap > cullDistance) continue;
        // Nearest first, with far-reaching and bright lights counting as nearer.
        ranked.push_back({gap - 0.5f * lights[i].range * lights[i].intensity, i});
    }
    const std::size_t count = std::min<std::size_t>(ranked.size(), kTableSize);
    // Only the first `count` entries end up in order. addPassing() relies on that order, as it
    // takes the last entry for the least ranked.
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<long>(count), ranked.end(),
                      [](const Ranked& a, const Ranked& b) { return a.score < b.score; });
    table_.clear();
    for (std::size_t i = 0; i < count; ++i) table_.push_back(lights[ranked[i].index]);
}

// Replacing the last entry keeps the table within kTableSize. The light stays until the next
// pick() clears the table, and several added to a full table in turn replace one another.
void LightPicker::addPassing(const PickedLight& light) {
    if (table_.size() < static_cast<std::size_t>(kTableSize))
        table_.push_back(light);
    else
        table_.back() = light;
}

int LightPicker::lightsFor(const Vec3& centre, float radius,
                           std::array<float, kLightsPerShape>& out) const {
    out.fill(-1.0f);
    std::array<std::pair<float, int>, kLightsPerShape> best{};
    int count = 0;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const PickedLight& light = table_[i];
        const Vec3 toShape = centre - light.position;
        const float reach = light.range + radius;
        // Squared distances settle most lights without a square root; one that only just touches
        // the sphere counts as out of reach.
        const float d2 = glm::dot(toShape, toShape);
        if (d2 >= reach * reach) continue;
        // The cone is tested only when the light is outside the sphere, which also keeps d above
        // zero for the division. With a 60 degree cone, radius 1 and d 2, the half angle of 30
        // gains 30 of slack, so `along` must be at least 2 * cos 60 = 1. `forward` has to be of
        // unit length.
        if (light.spot && d2 > radius * radius) {
            // Behind a spot's cone (with the shape's size as slack) it lights nothing.
            const float d = std::sqrt(d2);
            const float half = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
            const float along = glm::dot(toShape, light.forward);
            if (along < d * std::cos(std::min(half + std::asin(std::min(radius / d, 1.0f)),
                                              glm::pi<float>())))
                continue;
        }
        // The most this light can add anywhere on the shape.
        const float nearest = std::max(std::sqrt(d2) - radius, 0.0f);
        const float falloff =
            std::max(1.0f - nearest * nearest / (light.range * light.range), 0.0f);
        // With range 12, radius 2 and the centre 8 m away, nearest is 6, falloff is 0.75 and the
        // strength is 0.56 of the intensity.
        const float strength = light.intensity * falloff * falloff;
        if (strength < kFaintest) continue;
        // Keep the strongest ones, sorted, by insertion.
        int at = count < kLightsPerShape ? count++ : kLightsPerShape;
        if (at == kLightsPerShape) {
            // A full list takes a newcomer only if it beats the weakest, whose slot it then uses;
            // on a tie the earlier light stays.
            if (strength <= best[kLightsPerShape - 1].first) continue;
            at = kLightsPerShape - 1;
        }
        // Weaker entries move down one slot: 0.6 arriving at 0.9, 0.5, 0.3 gives 0.9, 0.6, 0.5,
        // 0.3.
        while (at > 0 && best[at - 1].first < strength) {
            best[at] = best[at - 1];
            --at;
        }
        best[at] = {strength, static_cast<int>(i)};
    }
    for (int i = 0; i < count; ++i) out[i] = static_cast<float>(best[i].second);
    return count;
}

}  // namespace owl
