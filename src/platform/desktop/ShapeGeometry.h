#pragma once
// The unit meshes the renderer scales into every shape: extents of 1 centred on the origin,
// outward faces wound counter-clockwise, flat normals where edges should read as edges.
#include <cstdint>
#include <vector>

namespace owl::desktop {

struct Geometry {
    std::vector<float> vertices;  // x y z nx ny nz
    std::vector<std::uint32_t> indices;
};

class ShapeGeometry {
  public:
    static Geometry box();
    static Geometry rim();  // the box's four sides, without top and bottom
    static Geometry cylinder(int segments = 12);
    static Geometry sphere(int segments = 12, int rings = 8);
    static Geometry plane();  // in x and z, facing +y
    static Geometry quad();   // in x and y, facing -z
};

}  // namespace owl::desktop
