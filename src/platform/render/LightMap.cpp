/*
 * Sums the fixed lamps' light into a grid of byte cells and decodes those cells again for lookups.
 * update() gathers the scene's lamps and calls bake() only when they differ from baked_. bake()
 * sizes the grid, adds up each lamp's light and weighted direction per cell, then packs both with
 * a puddle mark. lightAt() and directionAt() reverse that packing through cellAt(), so the
 * encoding and the decoding must change together.
 */
#include "render/LightMap.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "render/LightSource.h"

namespace owl {

namespace {

// Compares in order, so the same lamps listed differently count as a change. Intensity is not
// compared by itself: update() has already multiplied it into the colour.
bool sameLights(const std::vector<PickedLight>& a, const std::vector<PickedLight>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const PickedLight& x, const PickedLight& y) {
            return x.position == y.position && x.range == y.range && x.color == y.color;
        });
}

// How bright a light is, whatever its colour.
float strengthOf(const Vec3& color) {
    return (color.r + color.g + color.b) / 3.0f;
}

// Whether the ground of the world cell (x, z) lies in a puddle: about one cell in three, scattered
// by an integer hash so the pattern stays put whatever the grid's corner.
bool puddleAt(int x, int z) {
    // Unsigned arithmetic lets negative cell numbers wrap in a defined way, and the shifts fold
    // high bits into the low ones that the remainder depends on.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(z) * 0xd8163841u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h % 100u < 32u;
}

std::uint8_t toByte(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

bool LightMap::update(const Engine& engine) {
    std::vector<PickedLight> lights;
    engine.forEach<LightSource>([&](LightSource& light) {
        if (!light.fixed || light.kind != LightKind::Point || !light.object().activeInHierarchy())
            return;
        if (light.intensity <= 0 || light.range <= 0) return;
        const Color& c = light.color;
        lights.push_back({light.object().position(), light.range,
                          Vec3(c.r, c.g, c.b) * light.intensity, light.intensity});
    });
    // Losing the last lamp also counts as a change: bake() then empties the grid and this returns
    // true, so the caller learns of it.
    if (sameLights(lights, baked_)) return false;
    bake(std::move(lights));
    return true;
}

void LightMap::bake(std::vector<PickedLight> lights) {
    // A range of 0 must not get through, as the falloff below divides by its square.
    std::erase_if(lights,
                  [](const PickedLight& l) { return l.spot || l.range <= 0 || l.intensity <= 0; });
    baked_ = std::move(lights);
    width_ = depth_ = 0;
    cells_.clear();
    color_ = Vec3(0.0f);
    if (baked_.empty()) return;

    // The grid spans every lamp's reach, with one spare cell so its rim stays dark.
    Vec2 lo(baked_[0].position.x, baked_[0].position.z), hi = lo;
    float height = 0, strengths = 0;
    for (const PickedLight& l : baked_) {
        const Vec2 at(l.position.x, l.position.z);
        lo = glm::min(lo, at - l.range);
        hi = glm::max(hi, at + l.range);
        height += l.position.y;
        color_ += l.color;
        strengths += strengthOf(l.color);
    }
    lampHeight_ = height / static_cast<float>(baked_.size());
    // Strength is the colour's mean channel, so the mean colour over its own strength tints it.
    color_ *= kBrightest / strengths;
    // A lamp at x = 10 with range 4 reaches from 6 to 14, so the grid starts at 5 and gets 8 + 2 =
    // 10 cells, ending at 15.
    origin_ = lo - kCell;
    width_ = static_cast<int>(std::ceil((hi.x - lo.x) / kCell)) + 2;
    depth_ = static_cast<int>(std::ceil((hi.y - lo.y) / kCell)) + 2;
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
    std::vector<float> sum(cells, 0.0f);
    std::vector<Vec3> towards(cells, Vec3(0.0f));
    for (const PickedLight& l : baked_) {
        // Only the cells in the square around the lamp are visited, clamped so that rounding
        // cannot index outside the grid.
        const int x0 = std::max(0, static_cast<int>((l.position.x - l.range - origin_.x) / kCell));
        const int z0 = std::max(0, static_cast<int>((l.position.z - l.range - origin_.y) / kCell));
        const int x1 =
            std::min(width_ - 1, static_cast<int>((l.position.x + l.range - origin_.x) / kCell));
        const int z1 =
            std::min(depth_ - 1, static_cast<int>((l.position.z + l.range - origin_.y) / kCell));
        const float inverseRange2 = 1.0f / (l.range * l.range);
        const float strength = strengthOf(l.color);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // The cell's centre at street level, with the shaders' falloff.
                const Vec3 at(origin_.x + (static_cast<float>(x) + 0.5f) * kCell, 0.0f,
                              origin_.y + (static_cast<float>(z) + 0.5f) * kCell);
                const Vec3 toLight = l.position - at;
                const float d2 = glm::dot(toLight, toLight);
                // Falls from 1 at the lamp to 0 at its range, then is squared: half the range away
                // gives 0.75, so 0.5625 of the strength. Corners of the square beyond the range
                // are skipped.
                const float falloff = 1.0f - d2 * inverseRange2;
                if (falloff <= 0) continue;
                const float light = strength * falloff * falloff;
                const std::size_t i = static_cast<std::size_t>(z) * width_ + x;
                sum[i] += light;
                // Weighted by the square of its strength, the nearest lamp's direction wins, so
                // its reflection stays where it was.
                towards[i] += toLight * (light * light / std::sqrt(std::max(d2, 1e-4f)));
            }
    }
    cells_.resize(cells * 4);
    for (std::size_t i = 0; i < cells; ++i) {
        const float length = glm::length(towards[i]);
        // A cell that no lamp reaches has no direction to normalise, so it points straight up.
        const Vec3 d = length > 0 ? towards[i] / length : Vec3(0.0f, 1.0f, 0.0f);
        // A sum of 1 is stored as sqrt(1 / 4) = 0.5, byte 128; sums above kBrightest are clamped
        // to 255.
        cells_[i * 4] = toByte(std::sqrt(sum[i] / kBrightest));
        cells_[i * 4 + 1] = toByte(0.5f * d.x + 0.5f);
        cells_[i * 4 + 2] = toByte(0.5f * d.z + 0.5f);
        // Puddles only inside the rim, so the ground beyond the grid stays merely wet.
        const int x = static_cast<int>(i % static_cast<std::size_t>(width_));
        const int z = static_cast<int>(i / static_cast<std::size_t>(width_));
        const bool inside = x > 0 && z > 0 && x < width_ - 1 && z < depth_ - 1;
        // Counts cells from the world's origin rather than the grid's, so a puddle keeps its place
        // when a changed set of lamps moves the corner. Floor keeps this right for negative
        // coordinates.
        const int worldX = static_cast<int>(std::floor(origin_.x / kCell)) + x;
        const int worldZ = static_cast<int>(std::floor(origin_.y / kCell)) + z;
        cells_[i * 4 + 3] = inside && puddleAt(worldX, worldZ) ? 255 : 0;
    }
}

void LightMap::dropCells() {
    // Clearing alone would keep the memory reserved. The size and baked_ stay, so update() does
    // not bake the same lamps again and empty() still tells whether there is a grid.
    cells_.clear();
    cells_.shrink_to_fit();
}

int LightMap::cellAt(float x, float z) const {
    if (cells_.empty()) return -1;
    // Floor, not a plain cast: 0.3 m before the corner must give -1, which is off the grid, where
    // a cast would give cell 0.
    const int cx = static_cast<int>(std::floor((x - origin_.x) / kCell));
    const int cz = static_cast<int>(std::floor((z - origin_.y) / kCell));
    if (cx < 0 || cz < 0 || cx >= width_ || cz >= depth_) return -1;
    return cz * width_ + cx;
}

Vec3 LightMap::lightAt(float x, float z) const {
    const int i = cellAt(x, z);
    if (i < 0) return Vec3(0.0f);
    const float stored = static_cast<float>(cells_[static_cast<std::size_t>(i) * 4]) / 255.0f;
    // Squaring undoes the stored root, and color_ already contains the factor kBrightest.
    return color_ * (stored * stored);
}

Vec3 LightMap::directionAt(float x, float z) const {
    const int i = cellAt(x, z);
    if (i < 0) return Vec3(0.0f, 1.0f, 0.0f);
    const std::uint8_t* cell = &cells_[static_cast<std::size_t>(i) * 4];
    Vec3 d(static_cast<float>(cell[1]) / 127.5f - 1.0f, 0.0f,
           static_cast<float>(cell[2]) / 127.5f - 1.0f);
    // Rebuilds the height from the unit length: bytes 204 and 128 give x = 0.6 and z near 0, so y
    // is about 0.8. Rounding in the bytes can push the squares just past 1, hence the floor at 0
    // before the root.
    d.y = std::sqrt(std::max(1.0f - d.x * d.x - d.z * d.z, 0.0f));
    return d;
}

}  // namespace owl
