#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <tuple>

#include "desktop/ShapeGeometry.h"

namespace owl::desktop {
namespace {

glm::vec3 at(const Geometry& g, std::uint32_t index) {
    const float* v = &g.vertices[index * 6];
    return {v[0], v[1], v[2]};
}

// A point rounded to a grid far finer than any mesh's edges, so the copies of a vertex along a
// seam (a sphere's first and last meridian, a cylinder's side and cap) are one corner.
std::tuple<long, long, long> corner(const glm::vec3& p) {
    return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
}

struct RoundMesh {
    std::string name;
    Geometry geometry;
    std::size_t triangles;
};

// Every round mesh the renderer draws, at each of its detail levels: each must be a closed
// surface (no crack for the sky to show through), every triangle with an area (a triangle
// without one still costs the rasteriser its set-up) and wound counter-clockwise seen from
// outside (the renderer culls the others away).
TEST(ShapeGeometry, RoundMeshesAreClosedOutwardAndHaveNoEmptyTriangles) {
    const RoundMesh meshes[] = {
        {"cylinder 12", ShapeGeometry::cylinder(12), 2 * 12 + 2 * 10},
        {"cylinder 6", ShapeGeometry::cylinder(6), 2 * 6 + 2 * 4},
        {"cylinder 4", ShapeGeometry::cylinder(4), 2 * 4 + 2 * 2},
        {"sphere 12x8", ShapeGeometry::sphere(12, 8), 12 * (2 * 8 - 2)},
        {"sphere 6x3", ShapeGeometry::sphere(6, 3), 6 * (2 * 3 - 2)},
        {"sphere 4x2", ShapeGeometry::sphere(4, 2), 4 * 2},
        {"box", ShapeGeometry::box(), 12},
    };
    for (const RoundMesh& mesh : meshes) {
        SCOPED_TRACE(mesh.name);
        const Geometry& g = mesh.geometry;
        ASSERT_EQ(g.indices.size() % 3, 0u);
        EXPECT_EQ(g.indices.size() / 3, mesh.triangles);
        // Each edge, by its corners, counted in the direction the triangles wind it.
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        for (std::size_t t = 0; t < g.indices.size(); t += 3) {
            const glm::vec3 a = at(g, g.indices[t]), b = at(g, g.indices[t + 1]),
                            c = at(g, g.indices[t + 2]);
            const glm::vec3 facing = glm::cross(b - a, c - a);
            EXPECT_GT(glm::length(facing), 1e-4f) << "triangle " << t / 3 << " has no area";
            // The unit meshes are convex about the origin: outward means away from it.
            EXPECT_GT(glm::dot(facing, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
            ++edges[{corner(a), corner(b)}];
            ++edges[{corner(b), corner(c)}];
            ++edges[{corner(c), corner(a)}];
        }
        // Closed and consistently wound: every edge met once each way.
        for (const auto& [edge, times] : edges) {
            EXPECT_EQ(times, 1);
            const auto back = edges.find({edge.second, edge.first});
            EXPECT_TRUE(back != edges.end() && back->second == 1);
        }
    }
}

}  // namespace
}  // namespace owl::desktop
