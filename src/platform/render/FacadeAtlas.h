#pragma once
// The buildings' window pattern painted once into a small texture, so a baked facade reads its
// windows, frames, shop fronts and signs with one texture read instead of working them out for
// every fragment. Cells are one window slot (3 m by 3.4 m); the lower rows hold window rows, the
// top rows the ground floors' shop strips (a shop is two slots wide). Each facade face reads it
// from a corner of its own, so neighbouring buildings show different lit windows. Pure logic,
// so it is tested headless; the renderer uploads it.
#include <cstdint>
#include <vector>

#include "core/Math.h"

namespace owl {

class FacadeAtlas {
  public:
    static constexpr float kCellWidth = 3.0f, kCellHeight = 3.4f;  // metres per window slot
    static constexpr int kColumns = 32, kRows = 32;                // slots across and up
    static constexpr int kShopRows = 4;  // the top rows: ground-floor shop strips
    static constexpr int kWindowRows = kRows - kShopRows;
    static constexpr int kTexelsPerCell = 16;
    static constexpr int kSize = kColumns * kTexelsPerCell;  // texels along each side

    // Texels (RGBA8, rows from the bottom up): rgb the light given off, halved; a the wall's
    // colour factor, halved (wall 1, window frame 1.5, dark glass 0).
    [[nodiscard]] static std::vector<std::uint8_t> paint();
    // A texture coordinate that reads plain wall, for roofs and the strip under the eaves.
    [[nodiscard]] static Vec2 plainWall() noexcept;
};

}  // namespace owl
