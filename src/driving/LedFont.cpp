/*
 * Turns text into rectangles of lit lamps, starting from a table that draws each character as rows
 * of '#' and '.'. A character is looked up there first; its pattern is then covered twice with
 * rectangles, once along rows and once along columns, and the smaller cover is kept. A line of
 * text is built by shifting each glyph's blocks to its place. Nothing is cached or changed between
 * calls: the table is constant and each call returns a fresh vector.
 */
#include "driving/LedFont.h"

#include <array>
#include <cctype>

namespace owl {

namespace {

// Each row string must hold at least `kColumns` characters, since `cover` indexes them without
// checking their length. Letters are stored as capitals because the lookup raises only its
// argument, not `c`.
struct Pattern {
    char c;
    std::array<const char*, LedFont::kRows> rows;
};

// '#' a lit lamp, '.' a dark one.
constexpr Pattern kPatterns[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
};

const Pattern* patternOf(char c) noexcept {
    // The cast to unsigned char matters: `toupper` is undefined for a negative value, which a
    // plain char above 127 can be.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Pattern& p : kPatterns)
        if (p.c == upper) return &p;
    return nullptr;
}

}  // namespace

// A space has no pattern, so it is accepted here by name; `glyph` gives it no blocks.
bool LedFont::has(char c) noexcept {
    return c == ' ' || patternOf(c) != nullptr;
}

namespace {

// Covers the lit lamps with blocks: runs along one axis, each run that continues one of the line
// before it exactly (the same span) making that block longer instead of starting another. Along
// rows an 'E' is four blocks; along columns an 'H' is three.
std::vector<LedFont::Block> cover(const Pattern& p, bool alongRows) {
    const int lines = alongRows ? LedFont::kRows : LedFont::kColumns;
    const int span = alongRows ? LedFont::kColumns : LedFont::kRows;
    // Lets the scan below be written once: `line` and `at` stand for row and column, or the other
    // way round.
    const auto lit = [&](int line, int at) {
        const int row = alongRows ? line : at, column = alongRows ? at : line;
        return p.rows[static_cast<std::size_t>(row)][column] == '#';
    };
    struct Run {
        int line, from, length, lines;
    };
    std::vector<Run> runs;
    // Indices rather than pointers, because `runs` may reallocate as it grows.
    std::vector<std::size_t> open;  // runs that reach the line before
    for (int line = 0; line < lines; ++line) {
        std::vector<std::size_t> reaching;
        for (int at = 0; at < span;) {
            if (!lit(line, at)) {
                ++at;
                continue;
            }
            // `end` stops at the first dark lamp or the edge, so runs in one line never touch and
            // at most one open run can match each.
            int end = at;
            while (end < span && lit(line, end)) ++end;
            bool grown = false;
            for (std::size_t i : open)
                if (runs[i].from == at && runs[i].length == end - at) {
                    ++runs[i].lines;
                    reaching.push_back(i);
                    grown = true;
                }
            if (!grown) {
                // The index is taken before the push, so it is that of the new run.
                reaching.push_back(runs.size());
                runs.push_back({line, at, end - at, 1});
            }
            at = end;
        }
        // Only runs seen on this line stay open. One that skips a line is closed, and the same
        // span further on starts a new block, so no block covers a dark lamp.
        open = std::move(reaching);
    }
    std::vector<LedFont::Block> blocks;
    // A run's `line` and `lines` are rows in one direction and columns in the other, hence the
    // swapped fields. By rows, 'T' gives {0, 0, 5, 1} for its bar and {2, 1, 1, 6} for its stem.
    for (const Run& r : runs)
        blocks.push_back(alongRows ? LedFont::Block{r.from, r.line, r.length, r.lines}
                                   : LedFont::Block{r.line, r.from, r.lines, r.length});
    return blocks;
}

}  // namespace

std::vector<LedFont::Block> LedFont::glyph(char c) {
    const Pattern* p = patternOf(c);
    if (!p) return {};
    std::vector<Block> byRows = cover(*p, true), byColumns = cover(*p, false);
    // 'T' takes two blocks by rows and three by columns, so rows win; 'H' takes five and three, so
    // columns do. A tie, such as the two and two of 'L', goes to rows.
    return byColumns.size() < byRows.size() ? byColumns : byRows;
}

std::vector<LedFont::Block> LedFont::line(std::string_view text) {
    std::vector<Block> blocks;
    int at = 0;
    for (char c : text) {
        for (Block b : glyph(c)) {
            b.column += at;
            blocks.push_back(b);
        }
        // Spaces and unknown characters advance too, which keeps the blocks in step with
        // `lineColumns`.
        at += kAdvance;
    }
    return blocks;
}

int LedFont::lineColumns(std::string_view text) noexcept {
    // The last glyph needs no dark column after it: three characters take 3 * 6 - 1 = 17 columns.
    // Empty text is handled apart, as the formula would give -1.
    return text.empty() ? 0 : static_cast<int>(text.size()) * kAdvance - 1;
}

}  // namespace owl
