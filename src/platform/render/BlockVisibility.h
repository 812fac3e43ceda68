#pragma once
// What the street canyons hide: a coarse grid over the city's blocks, built once when a level
// loads. From a camera in a street only the blocks that face it can be seen, along the whole
// street's line; what stands on a block behind that first row of buildings is hidden when the
// camera is below the row's lowest roof and the sight line to its top still is over the row. A
// camera at a junction sees both streets' blocks, one on the ring road the outer row facing it, and
// one inside a block (or above the roofs) everything. Pure logic, so it is tested headless.
#include <vector>

#include "core/Math.h"

namespace owl {

struct BlockLayout {
    int blocksX = 0, blocksZ = 0;
    float pitch = 80.0f;        // from one street's centre line to the next
    float streetWidth = 14.0f;  // kerb to kerb; the blocks lie between the streets
    float sidewalk = 4.0f;      // between the kerb and the buildings
};

class BlockVisibility {
  public:
    BlockVisibility() = default;
    // Every block starts hiding nothing until its cover is set.
    explicit BlockVisibility(const BlockLayout& layout);

    // The height every sight line across block (x, z) meets a roof at, at least: the lowest
    // roof of buildings that fill the block. 0 for a block with open ground on it.
    void setCover(int x, int z, float height);
    [[nodiscard]] float cover(int x, int z) const;

    // True only when the box from `low` to `high` (world axes) stands wholly on one block that
    // the street canyons hide from `eye`.
    [[nodiscard]] bool hides(const Vec3& eye, const Vec3& low, const Vec3& high) const noexcept;

    [[nodiscard]] const BlockLayout& layout() const noexcept { return layout_; }

  private:
    // Where the camera stands along one axis: on the line of street `line` (within the band
    // from which it can see down a cross street), or inside block row `inside` (-1 for none).
    struct AxisPlace {
        int line = -1;
        int inside = -1;
        int cell = 0;  // the block row the camera is over or next to, clamped to the city
    };
    // `across` is where the camera stands on the other axis, which sets how far off a cross
    // street's line it can still see down that street.
    [[nodiscard]] AxisPlace place(float at, int blocks, float across,
                                  int acrossBlocks) const noexcept;
    // The block row that holds [low, high] wholly between two kerbs, or -1.
    [[nodiscard]] int blockOf(float low, float high, int blocks) const noexcept;
    // Whether the first row between the camera's street `line` and row `row` (over the cross
    // rows `from`..`to`; `alongX` when the street runs along x) covers the box from `low` to
    // `high` from `eye`.
    [[nodiscard]] bool coveredByFrontRow(int line, int row, int from, int to, bool alongX,
                                         const Vec3& eye, const Vec3& low,
                                         const Vec3& high) const noexcept;

    BlockLayout layout_;
    std::vector<float> cover_;  // x * blocksZ + z
};

}  // namespace owl
