#include "desktop/ShapeGeometry.h"

#include <cmath>

namespace owl::desktop {

namespace {

constexpr float kPi = 3.14159265358979f;

void vertex(Geometry& g, float x, float y, float z, float nx, float ny, float nz) {
    // One value at a time: GCC 12 takes the inserted list's copy for an overflow.
    for (const float v : {x, y, z, nx, ny, nz}) g.vertices.push_back(v);
}

std::uint32_t count(const Geometry& g) {
    return static_cast<std::uint32_t>(g.vertices.size() / 6);
}

void quadIndices(Geometry& g, std::uint32_t a) {
    g.indices.insert(g.indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
}

}  // namespace

namespace {

// The unit box's faces; `sidesOnly` leaves out the top and the bottom.
Geometry boxFaces(bool sidesOnly) {
    Geometry g;
    // Each face: normal, and two axes spanning it so that (u x v) = normal.
    const float faces[6][9] = {
        {1, 0, 0, 0, 0, -1, 0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},
        {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
    };
    for (const auto& f : faces) {
        if (sidesOnly && f[1] != 0) continue;
        const std::uint32_t base = count(g);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            vertex(g, 0.5f * (f[0] + c[0] * f[3] + c[1] * f[6]),
                   0.5f * (f[1] + c[0] * f[4] + c[1] * f[7]),
                   0.5f * (f[2] + c[0] * f[5] + c[1] * f[8]), f[0], f[1], f[2]);
        }
        quadIndices(g, base);
    }
    return g;
}

}  // namespace

Geometry ShapeGeometry::box() {
    return boxFaces(false);
}

Geometry ShapeGeometry::rim() {
    return boxFaces(true);
}

Geometry ShapeGeometry::cylinder(int segments) {
    Geometry g;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const std::uint32_t base = count(g);
        // Smooth sides: the normal follows the angle at each vertex.
        vertex(g, 0.5f * std::sin(a0), -0.5f, 0.5f * std::cos(a0), std::sin(a0), 0, std::cos(a0));
        vertex(g, 0.5f * std::sin(a1), -0.5f, 0.5f * std::cos(a1), std::sin(a1), 0, std::cos(a1));
        vertex(g, 0.5f * std::sin(a1), 0.5f, 0.5f * std::cos(a1), std::sin(a1), 0, std::cos(a1));
        vertex(g, 0.5f * std::sin(a0), 0.5f, 0.5f * std::cos(a0), std::sin(a0), 0, std::cos(a0));
        quadIndices(g, base);
    }
    // Each cap a fan from one corner of its rim: a convex polygon needs no centre vertex, and
    // so each cap is two triangles fewer for the rasteriser to set up.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? 0.5f : -0.5f, ny = cap ? 1.0f : -1.0f;
        const std::uint32_t first = count(g);
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * kPi * i / segments;
            vertex(g, 0.5f * std::sin(a), y, 0.5f * std::cos(a), 0, ny, 0);
        }
        for (int i = 1; i + 1 < segments; ++i) {
            const std::uint32_t a = first + i, b = a + 1;
            if (cap)
                g.indices.insert(g.indices.end(), {first, a, b});
            else
                g.indices.insert(g.indices.end(), {first, b, a});
        }
    }
    return g;
}

Geometry ShapeGeometry::sphere(int segments, int rings) {
    Geometry g;
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * s / segments;
            const float x = std::sin(polar) * std::sin(a), y = std::cos(polar),
                        z = std::sin(polar) * std::cos(a);
            vertex(g, 0.5f * x, 0.5f * y, 0.5f * z, x, y, z);
        }
    }
    // The rings next to the poles are fans: the second triangle of each of their quads would
    // have no area, and the rasteriser sets up every triangle it is given.
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = r * stride + s, b = a + stride;
            if (r + 1 < rings) g.indices.insert(g.indices.end(), {a, b, b + 1});
            if (r > 0) g.indices.insert(g.indices.end(), {a, b + 1, a + 1});
        }
    return g;
}

Geometry ShapeGeometry::plane() {
    Geometry g;
    vertex(g, -0.5f, 0, 0.5f, 0, 1, 0);
    vertex(g, 0.5f, 0, 0.5f, 0, 1, 0);
    vertex(g, 0.5f, 0, -0.5f, 0, 1, 0);
    vertex(g, -0.5f, 0, -0.5f, 0, 1, 0);
    quadIndices(g, 0);
    return g;
}

Geometry ShapeGeometry::quad() {
    Geometry g;
    vertex(g, 0.5f, -0.5f, 0, 0, 0, -1);
    vertex(g, -0.5f, -0.5f, 0, 0, 0, -1);
    vertex(g, -0.5f, 0.5f, 0, 0, 0, -1);
    vertex(g, 0.5f, 0.5f, 0, 0, 0, -1);
    quadIndices(g, 0);
    return g;
}

}  // namespace owl::desktop
