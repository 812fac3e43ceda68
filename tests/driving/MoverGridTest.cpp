// The movers' grid: a look about a point finds every mover within reach on both axes, whatever
// cells they are filed in (on a border, below zero), and follows them as they move and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "driving/MoverGrid.h"

namespace owl {
namespace {

constexpr float kCell = MoverGrid::kCellSize;

std::vector<MoverGrid::Id> near(const MoverGrid& grid, const Vec3& centre, float reach) {
    std::vector<MoverGrid::Id> found;
    grid.forEachNear(centre, reach, [&](MoverGrid::Id m) { found.push_back(m); });
    // Cells may share a bucket: a mover may be visited twice, which a look does not mind.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool finds(const MoverGrid& grid, const Vec3& centre, float reach, MoverGrid::Id mover) {
    const auto found = near(grid, centre, reach);
    return std::find(found.begin(), found.end(), mover) != found.end();
}

TEST(MoverGridTest, FindsEveryMoverWithinReachWhereverItIsFiled) {
    struct Case {
        const char* what;
        Vec3 mover, centre;
        float reach;
        bool found;
    };
    const Case cases[] = {
        {"in the same cell", {3, 0, 3}, {5, 0, 5}, 2.5f, true},
        {"on the border ahead, exactly at reach", {kCell, 0, 5}, {kCell - 4, 0, 5}, 4, true},
        {"on the border behind, exactly at reach", {kCell, 0, 5}, {kCell + 4, 0, 5}, 4, true},
        {"on a corner of four cells", {kCell, 0, kCell}, {kCell - 1, 0, kCell + 1}, 1, true},
        {"on the zero lines", {0, 0, 0}, {-0.5f, 0, 0.5f}, 1, true},
        {"below zero, across the border", {-0.1f, 0, -0.1f}, {0.1f, 0, 0.1f}, 0.5f, true},
        {"far below zero", {-3 * kCell + 1, 0, -5}, {-3 * kCell - 1, 0, -5}, 3, true},
        {"a reach wider than a cell", {2.5f * kCell, 0, 0}, {0, 0, 0}, 2.6f * kCell, true},
        {"height does not count", {5, 40, 5}, {5, 0, 5}, 1, true},
        {"two cells away", {3 * kCell + 1, 0, 5}, {5, 0, 5}, 4, false},
        {"beyond reach across z", {5, 0, -2 * kCell}, {5, 0, 5}, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoverGrid grid;
        const MoverGrid::Id mover = 3;
        grid.add(mover, c.mover);
        EXPECT_EQ(finds(grid, c.centre, c.reach, mover), c.found);
    }
}

// A mover that has gone less than its room since it was filed is still in the same cell,
// whichever way it went, near a border or a corner, below zero or a kilometre out.
TEST(MoverGridTest, AMoverWithinItsRoomIsStillInItsCell) {
    const Vec3 places[] = {{3, 0, 5},       {kCell - 0.02f, 0, 5},   {kCell, 0, kCell},
                           {-0.001f, 0, 7}, {-3 * kCell + 1, 0, -5}, {1007.3f, 0, -998.9f},
                           {0.5f, 0, 0.5f}};
    for (const Vec3& at : places) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.z);
        const float room = MoverGrid::roomInCell(at);
        for (int i = 0; i < 360; i += 5) {
            const float a = glm::radians(static_cast<float>(i));
            const Vec3 way(std::sin(a), 0.0f, std::cos(a));
            if (room > 0.0f) {
                EXPECT_EQ(MoverGrid::cellOf(at + way * room), MoverGrid::cellOf(at));
            }
        }
        // Its room is all but the distance to the nearest border.
        const float x = std::fmod(std::fmod(at.x, kCell) + kCell, kCell);
        const float z = std::fmod(std::fmod(at.z, kCell) + kCell, kCell);
        EXPECT_NEAR(room, std::min({x, kCell - x, z, kCell - z}) - 0.01f, 1e-3f);
    }
}

TEST(MoverGridTest, FollowsMoversAcrossCellsAndForgetsThoseThatGo) {
    MoverGrid grid;
    const std::array<MoverGrid::Id, 3> movers{0, 1, 2};
    std::array<MoverGrid::Cell, 3> cells{};
    const std::array<Vec3, 3> at{Vec3(1, 0, 1), Vec3(kCell - 0.01f, 0, 1), Vec3(1, 0, 5 * kCell)};
    for (std::size_t i = 0; i < movers.size(); ++i) cells[i] = grid.add(movers[i], at[i]);
    EXPECT_TRUE(finds(grid, Vec3(1, 0, 1), 2, movers[0]));
    EXPECT_FALSE(finds(grid, Vec3(1, 0, 1), 2, movers[2]));
    EXPECT_EQ(near(grid, Vec3(kCell / 2, 0, 1), kCell / 2).size(), 2u);

    // Over the border into the next cell, then far off: found where it is, not where it was.
    grid.move(movers[1], cells[1], Vec3(kCell, 0, 1));
    EXPECT_EQ(cells[1], MoverGrid::cellOf(Vec3(kCell, 0, 1)));
    EXPECT_TRUE(finds(grid, Vec3(kCell + 1, 0, 1), 1.5f, movers[1]));
    grid.move(movers[1], cells[1], Vec3(1, 0, 5 * kCell + 2));
    EXPECT_FALSE(finds(grid, Vec3(kCell, 0, 1), kCell, movers[1]));
    EXPECT_EQ(near(grid, Vec3(1, 0, 5 * kCell), 3).size(), 2u);

    // A mover never filed (carrying another's cell) stays unfiled as it moves.
    const MoverGrid::Id unfiled = 9;
    MoverGrid::Cell unfiledCell = cells[0];
    grid.move(unfiled, unfiledCell, Vec3(3 * kCell, 0, 1));
    EXPECT_FALSE(finds(grid, Vec3(3 * kCell, 0, 1), 1, unfiled));

    for (std::size_t i = 0; i < movers.size(); ++i) grid.remove(movers[i], cells[i]);
    EXPECT_TRUE(grid.empty());
}

}  // namespace
}  // namespace owl
