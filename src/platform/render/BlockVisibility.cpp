#include "render/BlockVisibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace owl {

BlockVisibility::BlockVisibility(const BlockLayout& layout)
    : layout_(layout),
      cover_(static_cast<std::size_t>(std::max(0, layout.blocksX) * std::max(0, layout.blocksZ)),
             0.0f) {}

void BlockVisibility::setCover(int x, int z, float height) {
    if (x < 0 || z < 0 || x >= layout_.blocksX || z >= layout_.blocksZ) return;
    cover_[static_cast<std::size_t>(x * layout_.blocksZ + z)] = std::max(0.0f, height);
}

float BlockVisibility::cover(int x, int z) const {
    if (x < 0 || z < 0 || x >= layout_.blocksX || z >= layout_.blocksZ) return 0.0f;
    return cover_[static_cast<std::size_t>(x * layout_.blocksZ + z)];
}

BlockVisibility::AxisPlace BlockVisibility::place(float at, int blocks, float across,
                                                  int acrossBlocks) const noexcept {
    const float pitch = layout_.pitch;
    // Between the building faces on either side of a street...
    const float face = 0.5f * layout_.streetWidth + layout_.sidewalk;
    // ...and as far beyond them as a sight line can still pass down a cross street's canyon
    // without meeting a building: the canyon is 2 * face wide and pitch - 2 * face long, and
    // the camera stands up to `distance` from its mouth (farther out on the ring road).
    const float depth = std::max(pitch - 2.0f * face, 1.0f);
    const float outside =
        std::max({0.0f, -across, across - pitch * static_cast<float>(acrossBlocks)});
    const float distance = 2.0f * face + outside;
    const float reach = face + (2.0f * face) * distance / depth;
    AxisPlace p;
    const int nearest = static_cast<int>(std::lround(at / pitch));
    const int line = std::clamp(nearest, 0, blocks);
    // Beyond the outer street (the ring road and past it) the camera looks in along that line.
    if (at < 0.0f || at > pitch * static_cast<float>(blocks) ||
        std::abs(at - pitch * static_cast<float>(line)) <= reach)
        p.line = line;
    if (at > 0.0f && at < pitch * static_cast<float>(blocks) &&
        std::abs(at - pitch * static_cast<float>(nearest)) > 0.5f * layout_.streetWidth)
        p.inside = std::clamp(static_cast<int>(std::floor(at / pitch)), 0, blocks - 1);
    p.cell = std::clamp(static_cast<int>(std::floor(at / pitch)), 0, blocks - 1);
    return p;
}

int BlockVisibility::blockOf(float low, float high, int blocks) const noexcept {
    const int row = static_cast<int>(std::floor(0.5f * (low + high) / layout_.pitch));
    if (row < 0 || row >= blocks) return -1;
    const float kerb = 0.5f * layout_.streetWidth;
    const float start = layout_.pitch * static_cast<float>(row);
    return low >= start + kerb && high <= start + layout_.pitch - kerb ? row : -1;
}

bool BlockVisibility::coveredByFrontRow(int line, int row, int from, int to, bool alongX,
                                        const Vec3& eye, const Vec3& low,
                                        const Vec3& high) const noexcept {
    // The first row on the block's side of the street, and its lowest roof between the camera
    // and the block.
    const int front = row < line ? line - 1 : line;
    float lowest = std::numeric_limits<float>::max();
    for (int cross = std::min(from, to); cross <= std::max(from, to); ++cross)
        lowest = std::min(lowest, alongX ? cover(cross, front) : cover(front, cross));
    if (eye.y >= lowest) return false;
    // A sight line rising from the eye to the shape's top is highest over the first row at its
    // far face: below the roofs there, it meets the row's buildings all the way across.
    const float face = 0.5f * layout_.streetWidth + layout_.sidewalk;
    const float eyeAt = alongX ? eye.z : eye.x;
    const float farFace = row < line ? layout_.pitch * static_cast<float>(front) + face
                                     : layout_.pitch * static_cast<float>(front + 1) - face;
    const float nearEdge = row < line ? (alongX ? high.z : high.x) : (alongX ? low.z : low.x);
    const float toFar = std::abs(farFace - eyeAt), toShape = std::abs(nearEdge - eyeAt);
    if (toShape <= toFar) return false;
    return eye.y + (high.y - eye.y) * toFar / toShape <= lowest;
}

bool BlockVisibility::hides(const Vec3& eye, const Vec3& low, const Vec3& high) const noexcept {
    if (cover_.empty()) return false;
    const int bx = blockOf(low.x, high.x, layout_.blocksX);
    const int bz = blockOf(low.z, high.z, layout_.blocksZ);
    if (bx < 0 || bz < 0) return false;
    const AxisPlace x = place(eye.x, layout_.blocksX, eye.z, layout_.blocksZ);
    const AxisPlace z = place(eye.z, layout_.blocksZ, eye.x, layout_.blocksX);
    // Inside a block (on its pavement, or lost among its buildings): nothing is assumed hidden.
    if (x.inside >= 0 && z.inside >= 0) return false;
    // A street running along z (on an x line) shows the blocks on either side of it, all along.
    if (x.line >= 0 && (bx == x.line - 1 || bx == x.line)) return false;
    if (z.line >= 0 && (bz == z.line - 1 || bz == z.line)) return false;
    // Behind the first row. Every sight line to the block crosses the first row of a street the
    // camera stands in through that row's buildings (at a junction, of one street or the
    // other), so it is hidden when every such row covers it.
    if (z.line >= 0 && !coveredByFrontRow(z.line, bz, x.cell, bx, true, eye, low, high))
        return false;
    if (x.line >= 0 && !coveredByFrontRow(x.line, bx, z.cell, bz, false, eye, low, high))
        return false;
    return true;
}

}  // namespace owl
