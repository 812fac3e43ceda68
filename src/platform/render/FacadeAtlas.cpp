/*
 * Paints a grid of window and shop cells into one block of RGBA8 texels. paint() works out each
 * texel's cell and its place inside that cell, then asks windowTexel() or shopTexel(), depending
 * on the row, for a glow and a wall factor to pack into four bytes. Which windows and shops are
 * lit comes from hash() of the cell's indices, so no random state is involved.
 */
#include "render/FacadeAtlas.h"

#include <algorithm>
#include <cmath>

namespace owl {

namespace {

float fract(float v) {
    return v - std::floor(v);
}

// The same few multiplies the facade shader used for its scatter of lit windows.
float hash(float x, float y) {
    float qx = fract(x * 0.1031f), qy = fract(y * 0.1031f), qz = fract(x * 0.1031f);
    const float d = qx * (qy + 33.33f) + qy * (qz + 33.33f) + qz * (qx + 33.33f);
    qx += d;
    qy += d;
    qz += d;
    return fract((qx + qy) * qz);
}

bool within(float v, float low, float high) {
    return v >= low && v <= high;
}

struct Texel {
    Vec3 glow{0.0f};
    float wall = 1.0f;  // the wall colour's factor
};

Texel windowTexel(int column, int row, float fx, float fy) {
    Texel t;
    const bool win = within(fx, 0.22f, 0.78f) && within(fy, 0.3f, 0.82f);
    const bool frame = within(fx, 0.18f, 0.82f) && within(fy, 0.25f, 0.87f);
    if (win) {
        // One hash per cell decides everything, so all texels of a window agree: below 0.55 it
        // stays dark, from 0.92 it is bluish, between them warm. Multiplying by 31 and keeping the
        // fraction draws a second value from it for the brightness.
        const float r = hash(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 17.0f);
        t.wall = 0.0f;
        if (r >= 0.55f) {
            const Vec3 tint = r >= 0.92f ? Vec3(0.62f, 0.78f, 1.0f) : Vec3(1.0f, 0.66f, 0.32f);
            t.glow = tint * (0.55f + 0.6f * fract(r * 31.0f));
        }
    } else if (frame) {
        t.wall = 1.5f;
    }
    return t;
}

Texel shopTexel(int column, int strip, float fx, float fy) {
    Texel t;
    // Both columns of a shop must share the hash and one 0..1 span: column 5 at fx = 0.5 is shop 2
    // at across = 0.75.
    const int shop = column / 2;
    const float across = (static_cast<float>(column % 2) + fx) * 0.5f;
    const float up = fy * FacadeAtlas::kCellHeight;  // metres above the pavement
    const float r =
        hash(static_cast<float>(shop) * 3.1f + 0.7f, static_cast<float>(strip) * 7.7f + 1.3f);
    const bool open = r >= 0.4f;
    if (within(across, 0.08f, 0.92f) && within(up, 0.35f, 2.5f)) {
        t.wall = 0.0f;
        if (open) {
            const Vec3 light = r >= 0.8f ? Vec3(0.35f, 0.6f, 0.75f) : Vec3(0.9f, 0.6f, 0.3f);
            t.glow = light * (0.2f + 0.15f * fract(r * 5.0f));
        }
    } else if (open && within(across, 0.12f, 0.88f) && within(up, 2.62f, 2.95f)) {
        t.glow =
            (fract(r * 17.0f) >= 0.65f ? Vec3(0.1f, 0.7f, 0.55f) : Vec3(0.9f, 0.15f, 0.2f)) * 0.6f;
    }
    return t;
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> FacadeAtlas::paint() {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int column = x / kTexelsPerCell, row = y / kTexelsPerCell;
            // Sampling at texel centres keeps fx and fy between 1/32 and 31/32.
            const float fx = (static_cast<float>(x % kTexelsPerCell) + 0.5f) / kTexelsPerCell;
            const float fy = (static_cast<float>(y % kTexelsPerCell) + 0.5f) / kTexelsPerCell;
            const Texel t = row < kWindowRows ? windowTexel(column, row, fx, fy)
                                              : shopTexel(column, row - kWindowRows, fx, fy);
            std::uint8_t* out = &texels[(static_cast<std::size_t>(y) * kSize + x) * 4];
            // Halving makes room for values above 1 in a byte: a frame's 1.5 is stored as 0.75, or
            // 191, where toByte() would otherwise clamp it to 1.
            out[0] = toByte(0.5f * t.glow.r);
            out[1] = toByte(0.5f * t.glow.g);
            out[2] = toByte(0.5f * t.glow.b);
            out[3] = toByte(0.5f * t.wall);
        }
    return texels;
}

// 1.5 / kSize is the centre of texel 1, which lies at 0.09 of the cell, while the frame begins at
// 0.18 across and 0.25 up.
Vec2 FacadeAtlas::plainWall() noexcept {
    // The corner of the first window slot: wall, well clear of its frame.
    const float at = 1.5f / static_cast<float>(kSize);
    return {at, at};
}

}  // namespace owl
