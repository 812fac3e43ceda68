#pragma once
// Draws the UI widgets over the scene from the frame's UiLayout: images (colour, fill bars, the
// black overlay), buttons (normal, pressed and disabled looks), sliders, scrollbars and texts,
// from one vertex buffer in painter's order: runs of shapes, of plain fills and of glyphs from
// the font atlas, each run one draw.
#include <cstdint>
#include <memory>
#include <vector>

#include "adnetworks/AdOverlay.h"
#include "core/Color.h"
#include "desktop/FontAtlas.h"
#include "desktop/GlProgram.h"
#include "ui/UiLayout.h"

namespace owl {
class Button;
class Icon;
class RouteMap;
class Slider;
class SteeringWheel;
class Text;
}  // namespace owl

namespace owl::desktop {

class UiRenderer {
  public:
    explicit UiRenderer(const std::string& fontPath) : UiRenderer(FontAtlas::bake(fontPath)) {}
    // With the font baked beforehand (on another thread, while the window opened).
    explicit UiRenderer(FontAtlas::Baked font);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    // A frame's UI in three steps. `build` lays it out as quads without touching GL and says
    // whether they differ from the picture's, so a still menu need not be drawn again (`pressed`:
    // the button the player holds down now, drawn pressed; `ads` go over the rest); `keep` makes
    // them the picture's; `draw` sends the picture's quads, which may come a frame later, after
    // the next `build`.
    bool build(const std::vector<UiElement>& elements, int width, int height, const Button* pressed,
               const std::vector<AdBox>& ads = {});
    void keep();
    void draw(int width, int height);
    [[nodiscard]] const std::string& fontMessage() const noexcept { return font_.message(); }

  private:
    // What a quad is drawn with: a shape cut out by its rounded-rect distance, a glyph by the
    // font atlas, or a plain fill (an upright rect without rounding on whole pixels, which the
    // distance would leave as it is).
    enum class Ink : std::uint8_t { Shape, Glyph, Fill };
    // One quad cut to `clip_`: its ink, window corners, atlas corners, and the rounded-corner
    // frame.
    void quad(Ink ink, Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB, const Color& color, Vec2 localA,
              Vec2 localB, Vec2 half, float radius);
    void rect(const UiRect& r, const Color& color, float radius);
    void circle(Vec2 centre, float radius, const Color& color);
    // The next quad's six corners come: they join the run of their program.
    void startQuad(Ink ink);
    void vertex(Vec2 at, Vec2 uv, const Color& color, Vec2 local, Vec2 half, float radius);
    // A line of that thickness from `a` to `b`, with round ends.
    void line(Vec2 a, Vec2 b, float thickness, const Color& color);
    void wheel(const SteeringWheel& wheel, const UiRect& r, float alpha);
    void icon(const Icon& icon, const UiRect& r, const Color& color);
    void routeMap(const RouteMap& map, const UiRect& r, float alpha, float scale);
    void sliderValue(const Slider& slider, Vec2 knob, float knobRadius, float alpha, float scale);
    void text(const Text& text, const UiRect& r, float alpha, float scale, const Color& tint);

    FontAtlas font_;
    GlProgram shapes_, glyphs_, fills_;
    GLuint vao_ = 0, buffer_ = 0;
    std::vector<float> vertices_;
    struct Run {
        Ink ink;
        GLint first;  // vertex
        GLsizei count;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs_;
    // What the last `draw` sent, to tell a changed UI from a still one.
    std::vector<float> drawnVertices_;
    std::vector<Run> drawnRuns_;
    bool drawnOnce_ = false;
    UiRect clip_;
};

}  // namespace owl::desktop
