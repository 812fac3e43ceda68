#pragma once
// The destination display's lettering: capitals, digits and a little punctuation on a grid of
// 5 x 7 lamps, as the route boards on the buses show it. Each glyph's lit lamps come as the
// few rectangles that cover them, so a line of text is a few dozen shapes, not hundreds.
#include <string_view>
#include <vector>

namespace owl {

class LedFont {
  public:
    static constexpr int kColumns = 5, kRows = 7;
    // One column of lamps is left dark between two glyphs.
    static constexpr int kAdvance = kColumns + 1;

    // Lamps lit in a run of columns and rows, counted from the glyph's (or the line's) top left.
    struct Block {
        int column, row, columns, rows;
    };

    // Whether the font has this character (a lower-case letter counts as its capital).
    [[nodiscard]] static bool has(char c) noexcept;
    // The lit blocks of one glyph; none for a space or a character the font lacks.
    [[nodiscard]] static std::vector<Block> glyph(char c);
    // The blocks of a whole line, glyph after glyph, and its width in lamp columns.
    [[nodiscard]] static std::vector<Block> line(std::string_view text);
    [[nodiscard]] static int lineColumns(std::string_view text) noexcept;
};

}  // namespace owl
