#pragma once
// The parts of a stretch of ground that nothing stands on, as level rectangles: the open runs
// of each column of a grid over the covers' edges. The city lays its asphalt only between the
// blocks and its pavements only around the buildings: a surface drawn under another one would be
// sent to the rasteriser only to be turned away by the depth test, pixel by pixel.
#include <vector>

namespace owl {

struct GroundRect {
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;  // from x0 to x1 along x, z0 to z1 along z
    [[nodiscard]] bool holds(float x, float z) const noexcept {
        return x >= x0 && x < x1 && z >= z0 && z < z1;
    }
};

// The rectangles that together cover exactly the points of `area` outside every cover, with no
// overlap. Covers may overlap one another and reach beyond the area.
std::vector<GroundRect> openGround(const GroundRect& area, const std::vector<GroundRect>& covers);

}  // namespace owl
