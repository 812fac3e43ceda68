/*
 * Rasterises a font into a one-channel atlas and turns code points into textured quads. bake()
 * does the file and CPU work and hands over a Baked value; the constructor then needs a current GL
 * context to upload its pixels, and keeps the glyph table but not the bitmap. glyph() and
 * advance() look up that table by code point minus 32, and decodeUtf8() turns text into the code
 * points they take.
 */
#include "desktop/FontAtlas.h"

#include <fstream>
#include <iterator>
#include <utility>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace owl::desktop {

namespace {
constexpr int kFirst = 32, kCount = 224;
constexpr int kAtlasWidth = 1024, kGlyphRows = 1024;
}  // namespace

FontAtlas::Baked FontAtlas::bake(const std::string& fontPath) {
    Baked baked;
    // Filled before the font is read, so a failed bake still gives the constructor a full-sized
    // blank bitmap to upload.
    baked.pixels.assign(static_cast<std::size_t>(kAtlasWidth * kGlyphRows), 0);

    std::ifstream file(fontPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty test comes first because stb would read the header from the data.
    if (ttf.empty() ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        baked.message = "cannot read the UI font " + fontPath + "; texts are not drawn";
        return baked;
    }
    stbtt_pack_context pack{};
    // Zeroed entries matter when packing fails: a glyph that found no room keeps x0 = x1 = 0, and
    // glyph() reports it as not visible.
    std::vector<stbtt_packedchar> chars(kCount);
    stbtt_PackBegin(&pack, baked.pixels.data(), kAtlasWidth, kGlyphRows, kAtlasWidth, 2, nullptr);
    // Doubles the resolution in the atlas only; offsets and advances stay in units of the baked
    // size.
    stbtt_PackSetOversampling(&pack, 2, 2);
    if (!stbtt_PackFontRange(&pack, ttf.data(), 0, kBakedPixels, kFirst, kCount, chars.data()))
        baked.message = "the UI font does not fit its atlas; some letters are missing";
    stbtt_PackEnd(&pack);
    baked.glyphs.reserve(kCount);
    for (const auto& c : chars)
        baked.glyphs.push_back(
            {c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance, c.xoff2, c.yoff2});
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units become pixels here. Descent is negative below the baseline, so subtracting it
    // adds height: ascent 800, descent -200 and gap 100 give a scale of 0.048, an ascent of 38.4
    // and a line height of 52.8.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
    baked.ascent = ascent * scale;
    baked.lineHeight = (ascent - descent + gap) * scale;
    return baked;
}

FontAtlas::FontAtlas(Baked baked)
    : glyphs_(std::move(baked.glyphs)),
      ascent_(baked.ascent),
      lineHeight_(baked.lineHeight),
      width_(kAtlasWidth),
      height_(kGlyphRows),
      message_(std::move(baked.message)) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 baked.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
}

// Shares glyph()'s fallback to '?', so widths summed here match how far the pen moves there.
float FontAtlas::advance(unsigned codepoint) const {
    if (glyphs_.empty()) return 0;
    if (codepoint < kFirst || codepoint >= kFirst + kCount) codepoint = '?';
    return glyphs_[codepoint - kFirst].xadvance;
}

bool FontAtlas::glyph(unsigned codepoint, float& penX, GlyphQuad& quad) const {
    if (glyphs_.empty()) return false;
    if (codepoint < kFirst || codepoint >= kFirst + kCount) codepoint = '?';
    const Packed& g = glyphs_[codepoint - kFirst];
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // stb's quads grow downwards from the baseline; the UI's y grows upwards.
    quad.min = {penX + g.xoff, -g.yoff2};
    quad.max = {penX + g.xoff2, -g.yoff};
    // Atlas rows run downwards, so the quad's lower edge takes the larger row, y1.
    quad.uvMin = {g.x0 / w, g.y1 / h};
    quad.uvMax = {g.x1 / w, g.y0 / h};
    // The pen moves even when the result is false, which keeps the spacing of glyphs that have no
    // picture.
    penX += g.xadvance;
    return g.x1 > g.x0;
}

std::vector<unsigned> decodeUtf8(std::string_view text) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes, and -1 marks a byte
        // that cannot start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text counts as malformed: with extra = 2 and two
        // bytes left, i + 2 reaches size(). Plain ASCII never fails this test.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload, 0x1F, 0x0F or 0x07. For C3 A9 that is 3, then 3
        // << 6 | 0x29 = 0xE9.
        unsigned cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        // After a bad sequence only its lead byte is skipped, so C3 41 gives '?' and then 'A'
        // instead of losing the letter.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace owl::desktop
