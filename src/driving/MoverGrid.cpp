#include "driving/MoverGrid.h"

#include <algorithm>

namespace owl {

namespace {

// Rounds down, below zero too, without a library call: it runs for every mover every frame.
std::int64_t floorToCell(float metres) noexcept {
    const float cells = metres * (1.0f / MoverGrid::kCellSize);  // exact: a power of two
    const auto whole = static_cast<std::int64_t>(cells);
    return static_cast<float>(whole) > cells ? whole - 1 : whole;
}

}  // namespace

MoverGrid::Index MoverGrid::indexOf(const Vec3& at) noexcept {
    // A point on a border belongs to the cell above it.
    return {floorToCell(at.x), floorToCell(at.z)};
}

MoverGrid::Cell MoverGrid::cellOf(const Vec3& at) noexcept {
    const Index index = indexOf(at);
    return key(index.x, index.z);
}

float MoverGrid::roomInCell(const Vec3& at) noexcept {
    const Index index = indexOf(at);
    const float lowX = static_cast<float>(index.x) * kCellSize;
    const float lowZ = static_cast<float>(index.z) * kCellSize;
    const float room = std::min(std::min(at.x - lowX, lowX + kCellSize - at.x),
                                std::min(at.z - lowZ, lowZ + kCellSize - at.z));
    // A place is worked out to within a few thousandths of a millimetre a kilometre out.
    return room - 0.01f;
}

MoverGrid::Cell MoverGrid::add(Id mover, const Vec3& at) {
    const Cell cell = cellOf(at);
    bucketOf(cell).push_back(mover);
    ++filed_;
    return cell;
}

void MoverGrid::move(Id mover, Cell& cell, const Vec3& at) {
    const Cell now = cellOf(at);
    if (now == cell) return;
    // Only a mover filed here is refiled.
    if (&bucketOf(now) != &bucketOf(cell) && std::erase(bucketOf(cell), mover) > 0)
        bucketOf(now).push_back(mover);
    cell = now;
}

void MoverGrid::clear() noexcept {
    for (auto& bucket : buckets_) bucket.clear();
    filed_ = 0;
}

void MoverGrid::remove(Id mover, Cell cell) {
    filed_ -= std::erase(bucketOf(cell), mover);
}

}  // namespace owl
