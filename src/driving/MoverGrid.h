#pragma once
// The movers of the scene sorted into square cells of the ground (x and z), so one that looks
// for something in its way reviews only those in the cells about it, not every mover of the
// city: the cost of a look stays the same however many people and cars the city holds.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Math.h"

namespace owl {

class MoverGrid {
  public:
    using Cell = std::int64_t;
    using Id = std::uint32_t;                  // the mover's number in the crowd
    static constexpr float kCellSize = 16.0f;  // metres, a power of two; a car looks 11 m ahead

    [[nodiscard]] static Cell cellOf(const Vec3& at) noexcept;
    // Metres from `at` to the nearest border of its cell on the ground, less a little for
    // rounding: a mover that has gone less than this far since is still in that cell.
    [[nodiscard]] static float roomInCell(const Vec3& at) noexcept;

    // Files `mover` under the cell of `at`; returns that cell, which the mover keeps.
    Cell add(Id mover, const Vec3& at);
    // Refiles `mover`, filed under `cell`, under the cell of `at` (most moves stay in theirs);
    // `cell` follows it either way.
    void move(Id mover, Cell& cell, const Vec3& at);
    void remove(Id mover, Cell cell);

    // Calls `visit` for every mover filed in a cell that meets the square of half side `reach`
    // about `centre`: each mover within `reach` on both axes is visited (others may be too).
    template <class Visit>
    void forEachNear(const Vec3& centre, float reach, Visit&& visit) const {
        const auto [lowX, lowZ] = indexOf(centre - Vec3(reach, 0.0f, reach));
        const auto [highX, highZ] = indexOf(centre + Vec3(reach, 0.0f, reach));
        for (std::int64_t x = lowX; x <= highX; ++x)
            for (std::int64_t z = lowZ; z <= highZ; ++z)
                for (Id mover : bucketOf(key(x, z))) visit(mover);
    }
    [[nodiscard]] bool empty() const noexcept { return filed_ == 0; }
    void clear() noexcept;

  private:
    struct Index {
        std::int64_t x, z;
    };
    [[nodiscard]] static Index indexOf(const Vec3& at) noexcept;
    [[nodiscard]] static Cell key(std::int64_t x, std::int64_t z) noexcept {
        return (x << 32) ^ (z & 0xffffffff);
    }
    // Cells share a fixed number of buckets: a look reads its cells' buckets straight away,
    // and a mover of another cell in the same bucket is only one more to review.
    static constexpr std::size_t kBuckets = 1024;
    [[nodiscard]] const std::vector<Id>& bucketOf(Cell cell) const noexcept {
        return buckets_[(static_cast<std::uint64_t>(cell) * 0x9E3779B97F4A7C15ull) >> 54];
    }
    [[nodiscard]] std::vector<Id>& bucketOf(Cell cell) noexcept {
        return buckets_[(static_cast<std::uint64_t>(cell) * 0x9E3779B97F4A7C15ull) >> 54];
    }
    std::array<std::vector<Id>, kBuckets> buckets_;
    std::size_t filed_ = 0;
};

}  // namespace owl
