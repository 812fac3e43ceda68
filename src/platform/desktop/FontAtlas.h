#pragma once
// The UI font baked once into a texture with stb_truetype: Latin-1 glyphs.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace owl::desktop {

struct GlyphQuad {
    Vec2 min, max;  // pixels relative to the pen, y up
    Vec2 uvMin, uvMax;
};

class FontAtlas {
  public:
    static constexpr float kBakedPixels = 48.0f;

    struct Packed {
        unsigned short x0, y0, x1, y1;
        float xoff, yoff, xadvance, xoff2, yoff2;
    };
    // The font rasterised into the atlas's pixels, without touching GL: it can be made on
    // another thread while the window opens.
    struct Baked {
        std::vector<unsigned char> pixels;
        std::vector<Packed> glyphs;  // code points 32..255
        float ascent = 0, lineHeight = 0;
        std::string message;
    };
    [[nodiscard]] static Baked bake(const std::string& fontPath);

    // Empty `message()` when the font loaded; otherwise the atlas has no glyphs and texts are
    // skipped, while the rest of the UI still draws.
    explicit FontAtlas(const std::string& fontPath) : FontAtlas(bake(fontPath)) {}
    explicit FontAtlas(Baked baked);
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    [[nodiscard]] const std::string& message() const noexcept { return message_; }
    [[nodiscard]] GLuint texture() const noexcept { return texture_; }
    // Ascent and line height at the baked size.
    [[nodiscard]] float ascent() const noexcept { return ascent_; }
    [[nodiscard]] float lineHeight() const noexcept { return lineHeight_; }
    // Advances the pen (at the baked size) over one code point and gives its quad, if visible.
    bool glyph(unsigned codepoint, float& penX, GlyphQuad& quad) const;
    [[nodiscard]] float advance(unsigned codepoint) const;

  private:
    std::vector<Packed> glyphs_;  // code points 32..255
    GLuint texture_ = 0;
    float ascent_ = 0, lineHeight_ = 0;
    int width_ = 0, height_ = 0;
    std::string message_;
};

// Decodes UTF-8 into code points; malformed bytes become '?'.
std::vector<unsigned> decodeUtf8(std::string_view text);

}  // namespace owl::desktop
