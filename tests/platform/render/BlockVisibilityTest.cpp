// What the street canyons hide: from a street only its own blocks, along its whole line.
#include <gtest/gtest.h>

#include "render/BlockVisibility.h"

namespace owl {
namespace {

// Four by four blocks of 66 m with 14 m streets (centre lines every 80 m), each filled with
// buildings 20 m high but for one open park at block (3, 1).
BlockVisibility fourByFour() {
    BlockVisibility blocks({4, 4, 80.0f, 14.0f, 4.0f});
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z) blocks.setCover(x, z, x == 3 && z == 1 ? 0.0f : 20.0f);
    return blocks;
}

// Something 10 m tall and 20 m wide standing in the middle of block (x, z).
struct Footprint {
    Vec3 low, high;
};
Footprint block(int x, int z) {
    const Vec3 middle(80.0f * x + 40.0f, 0.0f, 80.0f * z + 40.0f);
    return {middle - Vec3(10, 0, 10), middle + Vec3(10, 10, 10)};
}

TEST(BlockVisibility, HidesOnlyTheBlocksBehindTheFirstRowOfTheStreetsTheCameraStandsIn) {
    const BlockVisibility blocks = fourByFour();
    struct Case {
        const char* where;
        Vec3 eye;
        int x, z;  // the block looked at
        bool hidden;
    } cases[] = {
        // In the street along x on line z = 1 (z = 80), halfway between two junctions.
        {"street: block facing it", {120, 3, 82}, 1, 0, false},
        {"street: block facing it across", {120, 3, 82}, 1, 1, false},
        {"street: along its line, far", {120, 3, 82}, 3, 0, false},
        {"street: behind the first row", {120, 3, 82}, 1, 2, true},
        {"street: two rows behind", {120, 3, 82}, 0, 3, true},
        // Near a cross street a sight line runs down that canyon too.
        {"street near a junction", {165, 3, 82}, 1, 2, false},
        // At the junction of lines x = 2 and z = 1: both streets' blocks are seen.
        {"junction: down the cross street", {160, 3, 80}, 2, 3, false},
        {"junction: off both streets", {160, 3, 80}, 0, 3, true},
        // Behind the park the next row shows over its open ground.
        {"behind an open block", {280, 3, 82}, 3, 2, false},
        // On the ring road south of the city, looking in: the outer row faces it.
        {"ring: outer row", {120, 3, -26}, 1, 0, false},
        {"ring: behind the outer row", {120, 3, -26}, 1, 1, true},
        {"ring corner: the west column", {-26, 3, -26}, 0, 3, false},
        // Above the roofs, or standing inside a block, nothing is assumed hidden.
        {"above the roofs", {120, 25, 82}, 1, 2, false},
        {"inside a block", {120, 3, 100}, 3, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blocks.hides(c.eye, block(c.x, c.z).low, block(c.x, c.z).high), c.hidden)
            << c.where;
}

TEST(BlockVisibility, KeepsWhatRisesAboveTheFirstRowOrStraddlesAStreet) {
    const BlockVisibility blocks = fourByFour();
    const Vec3 eye(120, 3, 82);
    // A tower behind the first row shows over its roofs (20 m, 67 m away at its far face),
    // unless it is far enough behind for the sight line to its top to pass below them.
    EXPECT_FALSE(blocks.hides(eye, {110, 0, 190}, {130, 40, 210}));
    EXPECT_TRUE(blocks.hides(eye, {110, 0, 190}, {130, 25, 210}));
    // A block's whole pavement is hidden.
    EXPECT_TRUE(blocks.hides(eye, {87, 0, 167}, {153, 0.2f, 233}));
    // Anything reaching into a street belongs to no block, so it is never hidden by one.
    EXPECT_FALSE(blocks.hides(eye, {150, 0, 190}, {170, 2, 210}));
    // A row whose lowest roof is lower than the tall thing behind it.
    BlockVisibility low = fourByFour();
    low.setCover(1, 1, 5.0f);
    EXPECT_FALSE(low.hides(eye, block(1, 2).low, block(1, 2).high));
    // A grid with no blocks hides nothing.
    EXPECT_FALSE(BlockVisibility().hides(eye, block(1, 2).low, block(1, 2).high));
}

}  // namespace
}  // namespace owl
