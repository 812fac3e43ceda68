/*
 * Cuts a rectangle of ground into a grid along the edges of the covers that reach into it, and
 * returns the cells nothing covers. Because each cover edge inside the area becomes a grid line,
 * no cell is partly covered, so one point test decides a whole cell. Uncovered neighbours along z
 * are joined as the grid is walked, while runs in different columns stay separate.
 */
#include "scenes/OpenGround.h"

#include <algorithm>

namespace owl {

namespace {

// The area's edges and every cover's edges inside it, along one axis, in order.
std::vector<float> cuts(float from, float to, const std::vector<GroundRect>& covers,
                        float GroundRect::*low, float GroundRect::*high) {
    std::vector<float> at{from, to};
    for (const GroundRect& c : covers)
        for (const float edge : {c.*low, c.*high})
            if (edge > from && edge < to) at.push_back(edge);
    std::sort(at.begin(), at.end());
    // Edges shared by several covers are merged so no zero-width cell arises: an area from 0 to 10
    // with a cover from 4 to 6 gives 0, 4, 6, 10.
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

}  // namespace

std::vector<GroundRect> openGround(const GroundRect& area, const std::vector<GroundRect>& all) {
    std::vector<GroundRect> covers;
    for (const GroundRect& c : all)
        if (c.x0 < area.x1 && c.x1 > area.x0 && c.z0 < area.z1 && c.z1 > area.z0)
            covers.push_back(c);
    const std::vector<float> xs = cuts(area.x0, area.x1, covers, &GroundRect::x0, &GroundRect::x1);
    const std::vector<float> zs = cuts(area.z0, area.z1, covers, &GroundRect::z0, &GroundRect::z1);
    // Each column of the grid as its open runs along z.
    std::vector<GroundRect> open;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const float midX = 0.5f * (xs[i] + xs[i + 1]);
        for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
            const float midZ = 0.5f * (zs[j] + zs[j + 1]);
            const bool covered =
                std::any_of(covers.begin(), covers.end(),
                            [&](const GroundRect& c) { return c.holds(midX, midZ); });
            if (covered) continue;
            // Exact float comparison works here because both sides are copies of the same cut
            // values.
            if (!open.empty() && open.back().x0 == xs[i] && open.back().z1 == zs[j])
                open.back().z1 = zs[j + 1];
            else
                open.push_back({xs[i], xs[i + 1], zs[j], zs[j + 1]});
        }
    }
    return open;
}

}  // namespace owl
