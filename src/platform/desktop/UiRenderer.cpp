/*
 * Turns laid-out UI elements into coloured triangles in window pixels, y upwards, and sends them
 * to OpenGL. Widget methods such as `icon`, `wheel` and `text` break their pictures down into
 * `rect`, `circle`, `line` and `quad` calls, which append to `vertices_` and `runs_`. `clip_` is
 * shared state that `build` sets before each element is drawn. A frame goes through `build`, then
 * `keep` if it is to become the picture, then `draw`, which reads the kept pair alone.
 */
#include "desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/Icon.h"
#include "ui/Image.h"
#include "ui/RectLayout.h"
#include "ui/RouteMap.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/SteeringWheel.h"
#include "ui/Text.h"

namespace owl::desktop {

namespace {

// Three programs share one vertex layout: shapes (plain and rounded rects, circles) are cut out by
// their rounded-rect distance, glyphs by the font atlas, and plain fills (the panels' upright
// rects on whole pixels) are their colour. A software rasteriser runs every line of a shader for
// every pixel, so none pays for another's work. What is the same over a quad is flat, so the
// rasteriser need not interpolate it; but a fill's colour is not, since a software rasteriser
// fills a rect of plain, unflat inputs along a fast path of its own, at a third of the cost.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;   // position from the rect's centre, and its half size
layout(location = 4) in float aRadius;
uniform vec2 uScreen;
#if FILLS
out vec4 vColor;
void main() {
    vColor = aColor;
#else
out vec2 vAt;         // shapes: position from the centre; glyphs: atlas position
flat out vec4 vColor;
flat out vec3 vShape;  // half size, corner radius
void main() {
    vAt = GLYPHS != 0 ? aUv : aRect.xy;
    vColor = aColor;
    vShape = vec3(aRect.zw, aRadius);
#endif
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kShapeFragment = R"(#version 330 core
in vec2 vAt;
flat in vec4 vColor;
flat in vec3 vShape;
out vec4 fragColor;
void main() {
    // Distance to the rounded rect's edge, softened over a pixel; a radius of 0 is a plain rect.
    vec2 q = abs(vAt) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

// The atlas holds coverage in its red channel; the colour comes from the vertices, so one texture
// serves text of any colour.
const char* const kGlyphFragment = R"(#version 330 core
in vec2 vAt;
flat in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vAt).r); }
)";

// The input is not flat here, to match what the vertex shader declares under FILLS; that branch
// has no vAt or vShape to read.
const char* const kFillFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Builds one variant of the shared vertex shader. Both macros are always defined, as 0 or 1,
// because the source tests their values.
std::string vertexFor(bool glyphs, bool fills) {
    std::string source = kVertex;
    // GLSL wants #version ahead of everything else, so the defines go in just after the first
    // newline.
    source.insert(source.find('\n') + 1,
                  std::string(glyphs ? "#define GLYPHS 1\n" : "#define GLYPHS 0\n") +
                      (fills ? "#define FILLS 1\n" : "#define FILLS 0\n"));
    return source;
}

// The tolerance absorbs rounding from scaled layouts: 10.0004 counts as whole, 10.3 does not.
bool onWholePixels(Vec2 p) {
    return std::abs(p.x - std::round(p.x)) < 1e-3f && std::abs(p.y - std::round(p.y)) < 1e-3f;
}

// 2 position + 2 atlas + 4 colour + 4 rect frame + 1 radius. The attribute sizes in the
// constructor and the order in `vertex` must change together with this.
constexpr int kFloatsPerVertex = 13;
// A line cut by the clip rect is a row of dots this many of their widths apart.
constexpr float kDotSpacing = 0.3f;

// Multiplies rather than replaces: a colour at 0.8 faded by 0.5 ends at 0.4, and a factor of 1
// leaves it alone.
Color withAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

Color shade(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

}  // namespace

// Needs a current GL context, since the programs, vertex array and buffer are all created here.
UiRenderer::UiRenderer(FontAtlas::Baked font)
    : font_(std::move(font)),
      shapes_(vertexFor(false, false).c_str(), kShapeFragment),
      glyphs_(vertexFor(true, false).c_str(), kGlyphFragment),
      fills_(vertexFor(false, true).c_str(), kFillFragment) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {2, 2, 4, 4, 1};
    std::size_t offset = 0;
    // The index is the shader's attribute location; the offsets come out as 0, 2, 4, 8 and 12
    // floats. Each pointer call records the buffer bound at that moment, so `buffer_` has to be
    // bound before the loop.
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[i]);
    }
    glBindVertexArray(0);
}

// The context the objects were made in must still be current.
UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

// Clipping happens here on the CPU, so elements with different clip rects can share a draw call.
// For a quad from x = 0 to 100 and a clip starting at 25, ta.x is 0.25: the atlas position starts
// a quarter of the way in and the local x at -25 instead of -50. `half` stays that of the uncut
// rect, so a cut edge comes out straight instead of growing new rounded corners.
void UiRenderer::quad(Ink ink, Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB, const Color& color, Vec2 localA,
                      Vec2 localB, Vec2 half, float radius) {
    // Cut to the clip rect; every attribute is linear across the quad, so the cut is exact.
    const Vec2 ca = glm::max(a, clip_.min), cb = glm::min(b, clip_.max);
    // Leaving before `startQuad` matters: a run must not count vertices that never come. Empty and
    // reversed rects end here too.
    if (ca.x >= cb.x || ca.y >= cb.y) return;
    startQuad(ink);
    const Vec2 span = glm::max(b - a, Vec2(1e-6f));
    const Vec2 ta = (ca - a) / span, tb = (cb - a) / span;
    const Vec2 uv0 = glm::mix(uvA, uvB, ta), uv1 = glm::mix(uvA, uvB, tb);
    const Vec2 l0 = glm::mix(localA, localB, ta), l1 = glm::mix(localA, localB, tb);
    // Two triangles that share the diagonal from the low to the high corner, without an index
    // buffer.
    const float corners[6][6] = {
        {ca.x, ca.y, uv0.x, uv0.y, l0.x, l0.y}, {cb.x, ca.y, uv1.x, uv0.y, l1.x, l0.y},
        {cb.x, cb.y, uv1.x, uv1.y, l1.x, l1.y}, {ca.x, ca.y, uv0.x, uv0.y, l0.x, l0.y},
        {cb.x, cb.y, uv1.x, uv1.y, l1.x, l1.y}, {ca.x, cb.y, uv0.x, uv1.y, l0.x, l1.y}};
    for (const auto& v : corners)
        vertex({v[0], v[1]}, {v[2], v[3]}, color, {v[4], v[5]}, half, radius);
}

// Call it before the quad's vertices are appended, as `first` is taken from the current size, and
// follow it with exactly six `vertex` calls. Two shapes and then a glyph give the runs {Shape, 0,
// 12} and {Glyph, 12, 6}.
void UiRenderer::startQuad(Ink ink) {
    // Quads are drawn in the order they come, in runs of one program.
    const auto first = static_cast<GLint>(vertices_.size() / kFloatsPerVertex);
    // Only neighbouring quads are merged. Gathering all quads of one ink would save draw calls but
    // break the painter's order.
    if (runs_.empty() || runs_.back().ink != ink) runs_.push_back({ink, first, 0});
    runs_.back().count += 6;
}

// Takes the position as it is, without clipping; callers other than `quad` have to check `clip_`
// themselves.
void UiRenderer::vertex(Vec2 at, Vec2 uv, const Color& color, Vec2 local, Vec2 half, float radius) {
    vertices_.insert(vertices_.end(), {at.x, at.y, uv.x, uv.y, color.r, color.g, color.b, color.a,
                                       local.x, local.y, half.x, half.y, radius});
}

void UiRenderer::rect(const UiRect& r, const Color& color, float radius) {
    if (color.a <= 0.001f) return;
    const Vec2 half = r.size() * 0.5f;
    // A radius beyond half the shorter side would upset the distance formula, so it is capped: 14
    // on a rect 10 wide becomes 5.
    radius = std::min({radius, half.x, half.y});
    // Without rounding, on whole pixels, the distance covers each pixel wholly or not at all,
    // just as the rect does: a plain fill covers the very same pixels (its blend, done in whole
    // bytes on that fast path, may round a channel one level the other way).
    const bool fill = radius <= 0.0f && onWholePixels(r.min) && onWholePixels(r.max);
    // The local frame runs from -half to half, the same size as the rect, which keeps the shader's
    // distances in pixels.
    quad(fill ? Ink::Fill : Ink::Shape, r.min, r.max, Vec2(0), Vec2(0), color, -half, half, half,
         radius);
}

// A square whose corner radius is half its side, so the rounded corners meet and no straight edge
// is left.
void UiRenderer::circle(Vec2 centre, float radius, const Color& color) {
    rect({centre - Vec2(radius), centre + Vec2(radius)}, color, radius);
}

void UiRenderer::line(Vec2 a, Vec2 b, float thickness, const Color& color) {
    // At least half a pixel, so a very thin line is still one pixel wide.
    const float radius = std::max(thickness * 0.5f, 0.5f);
    const float length = glm::length(b - a);
    const Vec2 low = glm::min(a, b) - Vec2(radius), high = glm::max(a, b) + Vec2(radius);
    // The turned quad below goes straight to `vertex` and is not clipped, so it may be used only
    // if the line, with its round ends, lies wholly within the clip rect.
    const bool inside = low.x >= clip_.min.x && low.y >= clip_.min.y && high.x <= clip_.max.x &&
                        high.y <= clip_.max.y;
    if (length > 1e-3f && inside) {
        // One turned quad, its rounded-rect frame along the line: a capsule.
        const Vec2 along = (b - a) / length, across(-along.y, along.x);
        const Vec2 middle = (a + b) * 0.5f, half(length * 0.5f + radius, radius);
        // Drawn as a row of dots, each point of a line lay under three or four of them: a
        // see-through colour keeps the depth it had.
        Color deep = color;
        // Stacks the alpha of 1 / 0.3, about 3.3, overlapping dots: 0.5 becomes 1 - 0.5^3.33,
        // about 0.9. An opaque colour stays at 1.
        deep.a = 1.0f - std::pow(1.0f - color.a, 1.0f / kDotSpacing);
        startQuad(Ink::Shape);
        for (const Vec2 corner :
             {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            const Vec2 local = corner * half;
            vertex(middle + along * local.x + across * local.y, Vec2(0.0f), deep, local, half,
                   radius);
        }
        return;
    }
    // Cut by the clip rect (only an upright quad can be cut) or too short to turn: a row of dots.
    const int steps = std::max(1, static_cast<int>(length / (radius * 2.0f * kDotSpacing)));
    for (int i = 0; i <= steps; ++i)
        circle(glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps)), radius, color);
}

// Icons are drawn in their own units: the origin is the rect's centre, y points up and 1 is half
// the shorter side. In a rect that is not square the icon stays undistorted in the middle.
void UiRenderer::icon(const Icon& icon, const UiRect& r, const Color& color) {
    if (color.a <= 0.001f) return;
    const Vec2 c = r.center();
    const float u = std::min(r.size().x, r.size().y) * 0.5f;  // half the icon's side
    // The dark detail colour shares the icon's alpha, so both fade together.
    const Color ink{0.05f, 0.06f, 0.12f, color.a};
    auto at = [&](float x, float y) { return c + Vec2(x, y) * u; };
    auto box = [&](float x0, float y0, float x1, float y1, const Color& colour, float round) {
        rect({at(x0, y0), at(x1, y1)}, colour, round * u);
    };
    switch (icon.shape) {
        case Icon::Shape::Padlock: {
            // The shackle, an arch of dots over the body, and the keyhole.
            const float arch = 0.36f, thick = 0.16f;
            // The angle goes from 0 to pi, so the dots run from the right end over the top to the
            // left end.
            for (int i = 0; i <= 24; ++i) {
                const float a = glm::pi<float>() * static_cast<float>(i) / 24.0f;
                circle(at(std::cos(a) * arch, 0.15f + std::sin(a) * arch), thick * 0.5f * u, color);
            }
            // The legs start where the arch ends and reach down to -0.1, below the body's top at
            // 0.08, so the body drawn next leaves no gap.
            line(at(-arch, 0.15f), at(-arch, -0.1f), thick * u, color);
            line(at(arch, 0.15f), at(arch, -0.1f), thick * u, color);
            box(-0.62f, -0.85f, 0.62f, 0.08f, color, 0.14f);
            circle(at(0.0f, -0.3f), 0.14f * u, ink);
            box(-0.05f, -0.62f, 0.05f, -0.3f, ink, 0.0f);
            break;
        }
        case Icon::Shape::PlayVideo: {
            circle(c, 0.9f * u, color);
            // A triangle pointing right, in strips.
            constexpr int kStrips = 16;
            const float left = -0.3f, right = 0.5f, half = 0.42f;
            for (int i = 0; i < kStrips; ++i) {
                const float t0 = static_cast<float>(i) / kStrips;
                const float t1 = static_cast<float>(i + 1) / kStrips;
                // Each strip takes its height at its middle: the first is 0.42 * 31/32, about
                // 0.41, to either side of the axis, the last about 0.013.
                const float h = half * (1.0f - (t0 + t1) * 0.5f);
                box(left + (right - left) * t0, -h, left + (right - left) * t1, h, ink, 0.0f);
            }
            break;
        }
        case Icon::Shape::Bus: {
            box(-0.95f, -0.45f, 0.95f, 0.5f, color, 0.12f);
            for (int i = 0; i < 4; ++i) {
                // Windows 0.34 wide at steps of 0.42 leave 0.08 of the body showing between them.
                const float x = -0.82f + 0.42f * static_cast<float>(i);
                box(x, 0.08f, x + 0.34f, 0.38f, ink, 0.04f);
            }
            box(0.62f, -0.3f, 0.82f, 0.38f, ink, 0.04f);  // the door
            for (const float x : {-0.55f, 0.45f}) {
                circle(at(x, -0.48f), 0.22f * u, ink);
                circle(at(x, -0.48f), 0.09f * u, color);
            }
            break;
        }
        case Icon::Shape::Star:
        case Icon::Shape::Crash: {
            // Spikes that taper from the centre, over a disc.
            const bool star = icon.shape == Icon::Shape::Star;
            const int spikes = star ? 5 : 8;
            circle(c, (star ? 0.38f : 0.3f) * u, color);
            for (int k = 0; k < spikes; ++k) {
                // Angle 0 points straight up, which puts one of the star's points on top. The
                // crash is turned by 0.2 radians and its spikes alternate between long and short.
                const float a =
                    glm::two_pi<float>() * static_cast<float>(k) / spikes + (star ? 0.0f : 0.2f);
                const Vec2 dir(std::sin(a), std::cos(a));
                const float reach = star ? 0.95f : (k % 2 ? 0.6f : 0.95f);
                // Overlapping dots shrink along the spike: for the star from about 0.16 at t = 0.3
                // to 0.04 at the tip. The 0.1 added to the reach keeps the taper above zero right
                // to the end.
                for (float t = 0.3f; t <= reach; t += 0.05f)
                    circle(c + dir * (t * u), (0.2f * (1.0f - t / (reach + 0.1f)) + 0.02f) * u,
                           color);
            }
            break;
        }
        case Icon::Shape::Check:
            // Both strokes end in the same point, where their round ends form the corner.
            line(at(-0.65f, 0.0f), at(-0.2f, -0.5f), 0.26f * u, color);
            line(at(-0.2f, -0.5f), at(0.7f, 0.55f), 0.26f * u, color);
            break;
        case Icon::Shape::Rain: {
            for (const Vec3 puff :
                 {Vec3(-0.35f, 0.35f, 0.3f), Vec3(0.05f, 0.5f, 0.38f), Vec3(0.42f, 0.33f, 0.28f)})
                circle(at(puff.x, puff.y), puff.z * u, color);
            // A flat base that joins the three puffs into one cloud.
            box(-0.62f, 0.08f, 0.68f, 0.36f, color, 0.14f);
            // Each drop starts 0.08 right of its column and ends 0.08 left of it, so the rain
            // slants.
            for (const float x : {-0.4f, 0.0f, 0.4f})
                line(at(x + 0.08f, -0.12f), at(x - 0.08f, -0.6f), 0.11f * u, color);
            break;
        }
        case Icon::Shape::Dry: {
            // A clear night: the moon and two stars.
            circle(at(-0.1f, 0.0f), 0.55f * u, color);
            circle(at(-0.25f, 0.12f), 0.12f * u, withAlpha(shade(color, 0.8f), 1.0f));
            circle(at(0.05f, -0.2f), 0.08f * u, withAlpha(shade(color, 0.8f), 1.0f));
            for (const Vec2 spark : {Vec2(0.65f, 0.6f), Vec2(0.72f, -0.45f)}) {
                line(at(spark.x - 0.14f, spark.y), at(spark.x + 0.14f, spark.y), 0.07f * u, color);
                line(at(spark.x, spark.y - 0.14f), at(spark.x, spark.y + 0.14f), 0.07f * u, color);
            }
            break;
        }
        case Icon::Shape::Arrow: {
            circle(c, u, {0.0f, 0.0f, 0.0f, 0.45f * color.a});
            // Clockwise from straight up: 0 points up, 90 to the right.
            const float turn = glm::radians(icon.angleDegrees);
            const Vec2 dir(std::sin(turn), std::cos(turn));
            const Vec2 tip = c + dir * (0.75f * u);
            line(c - dir * (0.55f * u), tip - dir * (0.1f * u), 0.2f * u, color);
            // 2.6 radians is about 149 degrees, so each barb runs back from the tip at some 31
            // degrees to the shaft.
            for (const float side : {2.6f, -2.6f}) {
                const Vec2 back(std::sin(turn + side), std::cos(turn + side));
                line(tip, tip + back * (0.5f * u), 0.2f * u, color);
            }
            break;
        }
    }
}

// Later marks cover earlier ones: route, checkpoints, finish, and the bus on top of them all.
void UiRenderer::routeMap(const RouteMap& map, const UiRect& r, float alpha, float scale) {
    rect(r, withAlpha({0.02f, 0.03f, 0.08f, 0.6f}, alpha), 12.0f * scale);
    // Without a route only the background panel is drawn.
    if (map.line.empty()) return;
    const Vec2 size = r.size();
    const float margin = 16.0f * scale;
    auto place = [&](Vec2 ground) { return r.min + map.mapped(ground, size, margin); };
    const Color road = withAlpha({0.55f, 0.9f, 1.0f, 0.9f}, alpha);
    for (std::size_t i = 1; i < map.line.size(); ++i)
        line(place(map.line[i - 1]), place(map.line[i]), 5.0f * scale, road);
    // True until the first checkpoint not yet passed has been drawn. With passed = {true, false,
    // false} the marks are grey, bright and larger, then dimmer.
    bool next = true;
    for (std::size_t i = 0; i < map.checkpoints.size(); ++i) {
        // `passed` may be shorter than `checkpoints`; those beyond its end count as still to come.
        const bool passed = i < map.passed.size() && map.passed[i];
        const Color mark =
            passed ? Color{0.45f, 0.5f, 0.55f, 0.9f}
                   : (next ? Color{1.0f, 0.85f, 0.2f, 1} : Color{0.9f, 0.75f, 0.3f, 0.8f});
        if (!passed) next = false;
        circle(place(map.checkpoints[i]), (passed ? 6.0f : 9.0f) * scale, withAlpha(mark, alpha));
    }
    const Vec2 finish = place(map.finish);
    rect({finish - Vec2(11.0f * scale), finish + Vec2(11.0f * scale)},
         withAlpha({1, 1, 1, 1}, alpha), 2.0f * scale);
    // Smaller than the white square under it by 4 on each side, which leaves a white border.
    rect({finish - Vec2(7.0f * scale), finish + Vec2(7.0f * scale)},
         withAlpha({0.9f, 0.2f, 0.2f, 1}, alpha), 2.0f * scale);
    const Vec2 bus = place(map.bus);
    // Normalising a zero vector would give NaN positions, so a bus without a heading points up.
    const Vec2 heading =
        glm::length(map.busHeading) > 1e-4f ? glm::normalize(map.busHeading) : Vec2(0.0f, 1.0f);
    const Color orange = withAlpha({1.0f, 0.62f, 0.15f, 1.0f}, alpha);
    // Drawn before the discs, which hide its first half; what sticks out shows the heading.
    line(bus, bus + heading * (18.0f * scale), 6.0f * scale, orange);
    circle(bus, 9.0f * scale, withAlpha({0.05f, 0.06f, 0.12f, 1}, alpha));
    circle(bus, 7.0f * scale, orange);
}

void UiRenderer::sliderValue(const Slider& slider, Vec2 knob, float knobRadius, float alpha,
                             float scale) {
    // In percent of its range, just over the knob, so it moves with it and never hides it.
    const float range = slider.maxValue() - slider.minValue();
    // A range of zero would divide by zero and reads as 0. From 20 to 120, a value of 70 shows as
    // 50.
    const float t = range > 0 ? (slider.value() - slider.minValue()) / range : 0.0f;
    Text value(std::to_string(static_cast<int>(std::lround(std::clamp(t, 0.0f, 1.0f) * 100))));
    // `text` multiplies the size by the scale again, so it is divided out here: a knob radius of
    // 36 at scale 2 gives 18 * 1.2 = 21.6.
    value.fontSize = std::clamp(knobRadius / scale * 1.2f, 20.0f, 30.0f);
    value.color = {1.0f, 0.85f, 0.55f, 1.0f};
    const float height = value.fontSize * scale;
    // The text box is one height tall, so 0.6 leaves a gap of a tenth of the height over the knob.
    const Vec2 centre = knob + Vec2(0.0f, knobRadius + height * 0.6f);
    text(value,
         {centre - Vec2(2.0f * height, height * 0.5f), centre + Vec2(2.0f * height, height * 0.5f)},
         alpha, scale, {1, 1, 1, 1});
}

void UiRenderer::wheel(const SteeringWheel& wheel, const UiRect& r, float alpha) {
    const Vec2 c = r.center();
    const float radius = std::min(r.size().x, r.size().y) * 0.5f;
    const Color light = withAlpha({0.78f, 0.8f, 0.88f, 0.9f}, alpha);
    circle(c, radius, light);
    // Laid over the light disc, it leaves the outer fifth of the radius as the rim.
    circle(c, radius * 0.8f, withAlpha({0.05f, 0.06f, 0.12f, 0.7f}, alpha));
    circle(c, radius * 0.2f, light);
    // Quads do not turn, so the three spokes are rows of dots turned by the wheel's angle
    // (clockwise, as it steers right); a mark on the rim shows where the top has gone.
    const float turn = glm::radians(wheel.shownAngle());
    // With the wheel straight these point right, left and down.
    for (const float spoke : {glm::half_pi<float>(), -glm::half_pi<float>(), glm::pi<float>()}) {
        const Vec2 along(std::sin(turn + spoke), std::cos(turn + spoke));
        // Eight dots from 0.25 to 0.74 of the radius, 0.07 apart and 0.07 in radius, overlap into
        // a solid spoke from hub to rim.
        for (float t = 0.25f; t < 0.8f; t += 0.07f)
            circle(c + along * (radius * t), radius * 0.07f, light);
    }
    // 0.9 is the middle of the rim, and a radius of 0.1 just fills its width.
    circle(c + Vec2(std::sin(turn), std::cos(turn)) * (radius * 0.9f), radius * 0.1f,
           withAlpha({1.0f, 0.62f, 0.15f, 1.0f}, alpha));
}

void UiRenderer::text(const Text& text, const UiRect& r, float alpha, float scale,
                      const Color& tint) {
    const std::vector<unsigned> codepoints = decodeUtf8(text.text());
    if (codepoints.empty() || font_.lineHeight() <= 0) return;
    // Window pixels per baked pixel. Wrapping is measured in baked pixels, so the rect's width is
    // divided by it and each position is multiplied by it.
    const float k = std::max(text.fontSize, 1.0f) * scale / FontAtlas::kBakedPixels;
    const float maxWidth = r.size().x / k;

    // Word wrap at the rect's width, in baked pixels.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    // Runs parallel to `lines`, whose pairs are ranges of codepoints with the end left out.
    std::vector<float> widths;
    std::size_t start = 0, lastSpace = std::string::npos;
    float width = 0, widthAtSpace = 0;
    // Goes one past the last codepoint, so that the end of the text closes the last line just as a
    // newline does.
    for (std::size_t i = 0; i <= codepoints.size(); ++i) {
        const bool end = i == codepoints.size();
        if (end || codepoints[i] == '\n') {
            lines.emplace_back(start, i);
            widths.push_back(width);
            start = i + 1;
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        if (codepoints[i] == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += font_.advance(codepoints[i]);
        // Breaks at the last space once the line is too wide. With advances of 10 and a maxWidth
        // of 65, "go home now" passes the limit at the "e": "go" is closed with width 20, and 70 -
        // (20 + 10) = 40 is carried over for "home". A word with no space before it on its line is
        // not split and runs past the rect.
        if (width > maxWidth && lastSpace != std::string::npos && lastSpace > start) {
            lines.emplace_back(start, lastSpace);
            widths.push_back(widthAtSpace);
            start = lastSpace + 1;
            width -= widthAtSpace + font_.advance(' ');
            lastSpace = std::string::npos;
        }
    }

    const float lineHeight = font_.lineHeight() * k;
    const float block = lineHeight * static_cast<float>(lines.size());
    // Centres the block of lines on the rect. With the centre at 100, two lines of 20 and an
    // ascent of 15, the baselines are 105 and 85. Text taller than the rect sticks out equally
    // above and below.
    float baseline = r.center().y + block * 0.5f - font_.ascent() * k;
    const Color color = withAlpha({text.color.r * tint.r, text.color.g * tint.g,
                                   text.color.b * tint.b, text.color.a * tint.a},
                                  alpha);
    const Color shadow{0.0f, 0.0f, 0.0f, color.a * 0.55f};
    for (std::size_t l = 0; l < lines.size(); ++l, baseline -= lineHeight) {
        const float lineWidth = widths[l] * k;
        float x = r.min.x;
        if (text.align == Text::Align::Center) x = r.center().x - lineWidth * 0.5f;
        if (text.align == Text::Align::Right) x = r.max.x - lineWidth;
        for (const Color& ink : {shadow, color}) {
            const Vec2 origin = &ink == &shadow ? Vec2(x + 2.0f * scale, baseline - 2.0f * scale)
                                                : Vec2(x, baseline);
            // Starts again at 0 for each line and counts in baked pixels, like the glyph quads,
            // until k scales them.
            float pen = 0;
            for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
                GlyphQuad q;
                if (!font_.glyph(codepoints[i], pen, q)) continue;
                // The glyph program does not read the rounded-rect frame, so it is left at zero.
                quad(Ink::Glyph, origin + q.min * k, origin + q.max * k, q.uvMin, q.uvMax, ink,
                     Vec2(0), Vec2(0), Vec2(0), 0.0f);
            }
        }
    }
}

bool UiRenderer::build(const std::vector<UiElement>& elements, int width, int height,
                       const Button* pressed, const std::vector<AdBox>& ads) {
    // Clearing keeps the memory, so frames of similar size need no new allocation.
    vertices_.clear();
    runs_.clear();
    const float scale = UiLayout::scaleFor(width, height);
    for (const UiElement& e : elements) {
        if (e.alpha <= 0.001f || e.hidden) continue;
        const SceneObject& object = *e.object;
        const Image* image = object.getComponent<Image>();
        const Button* button = object.getComponent<Button>();
        const Slider* slider = object.getComponent<Slider>();
        const Scrollbar* scrollbar = object.getComponent<Scrollbar>();
        Color tint{1, 1, 1, 1};
        // A copy, because a pressed button moves; whatever is drawn from `r` afterwards, labels
        // included, moves with it.
        UiRect r = e.rect;
        // Must be set before anything of this element is drawn, as `quad` and `line` cut to it.
        clip_ = e.clip;
        if (button) {
            Color base = image ? image->color() : Color{0.10f, 0.42f, 0.55f, 0.92f};
            if (!button->interactable()) {
                // The mean of the channels removes the hue before darkening. The tint gives the
                // label the same faded look.
                const float grey = (base.r + base.g + base.b) / 3.0f;
                base = {grey * 0.6f, grey * 0.6f, grey * 0.6f, base.a * 0.6f};
                tint = {0.6f, 0.6f, 0.6f, 0.8f};
            } else if (button == pressed) {
                base = shade(base, 0.7f);
                // Down is towards smaller y. The drop shadow below is placed from the moved rect
                // and goes down too.
                r.min.y -= 3.0f * scale;
                r.max.y -= 3.0f * scale;
            }
            rect({r.min - Vec2(0, 4.0f * scale), r.max - Vec2(0, 4.0f * scale)},
                 withAlpha({0, 0, 0, 0.35f}, e.alpha), 14.0f * scale);
            rect(r, withAlpha(base, e.alpha), 14.0f * scale);
        } else if (const Icon* picture = object.getComponent<Icon>()) {
            // An Image on the same object lends its colour to the icon instead of drawing a rect
            // of its own.
            icon(*picture, r, withAlpha(image ? image->color() : picture->color, e.alpha));
        } else if (image) {
            UiRect filled = r;
            // Fills from the left: an amount of 0.25 on a width of 200 covers 50. At 0 the rect is
            // empty and `quad` drops it.
            filled.max.x = r.min.x + r.size().x * std::clamp(image->fillAmount(), 0.0f, 1.0f);
            rect(filled, withAlpha(image->color(), e.alpha), 0.0f);
        }
        if (slider) {
            const float range = slider->maxValue() - slider->minValue();
            const float t = range > 0 ? (slider->value() - slider->minValue()) / range : 0.0f;
            // `track` is half the bar's thickness, also used as its corner radius: a rect 40 high
            // gives a bar 14.4 thick.
            const float cy = r.center().y, track = std::max(r.size().y * 0.18f, 4.0f);
            const float x = r.min.x + t * r.size().x;
            rect({{r.min.x, cy - track}, {r.max.x, cy + track}},
                 withAlpha({0.1f, 0.12f, 0.18f, 0.9f}, e.alpha), track);
            rect({{r.min.x, cy - track}, {x, cy + track}},
                 withAlpha({1.0f, 0.68f, 0.2f, 1.0f}, e.alpha), track);
            const float knob = r.size().y * 0.45f;
            rect({{x - knob, cy - knob}, {x + knob, cy + knob}},
                 withAlpha({0.95f, 0.95f, 0.9f, 1.0f}, e.alpha), knob);
            sliderValue(*slider, {x, cy}, knob, e.alpha, scale);
        }
        if (scrollbar) {
            const float round = std::min(r.size().x, r.size().y) * 0.5f;
            rect(r, withAlpha({0.08f, 0.1f, 0.15f, 0.7f}, e.alpha), round);
            rect(UiLayout::scrollbarHandle(e, scrollbar->value()),
                 withAlpha({0.85f, 0.85f, 0.9f, 0.95f}, e.alpha), round);
        }
        // These are separate tests, not a chain, so one object can carry several widgets. Its own
        // text comes after them and lies on top.
        if (const RouteMap* map = object.getComponent<RouteMap>())
            routeMap(*map, r, e.alpha, scale);
        if (const SteeringWheel* steering = object.getComponent<SteeringWheel>())
            wheel(*steering, r, e.alpha);
        if (const Text* label = object.getComponent<Text>(); label && label->shown)
            text(*label, r, e.alpha, scale, tint);
        // A button's label usually sits on a child without a layout of its own; it takes the
        // button's rect and greys out with it.
        if (button)
            for (const auto& child : object.children())
                if (const Text* label = child->getComponent<Text>();
                    label && child->activeSelf() && !child->getComponent<RectLayout>())
                    text(*label, r, e.alpha, scale, tint);
    }
    // The ads belong to no element, so the last element's clip rect must not cut them.
    clip_ = {Vec2(0.0f), Vec2(static_cast<float>(width), static_cast<float>(height))};
    for (const AdBox& box : ads) {
        rect(box.rect, box.fill, box.close ? 14.0f * scale : 0.0f);
        if (box.label.empty()) continue;
        Text label(box.label);
        label.fontSize = box.fontSize;
        label.color = box.fill.a > 0.5f && !box.close && box.fill.r > 0.5f
                          ? Color{0.1f, 0.1f, 0.12f, 1.0f}  // dark ink on a light banner
                          : Color{1.0f, 1.0f, 1.0f, 1.0f};
        text(label, box.rect, 1.0f, scale, {1, 1, 1, 1});
    }
    // The first frame counts as changed even when it is empty. Runs are compared as well, since
    // equal vertices can be drawn with another ink.
    return !drawnOnce_ || vertices_ != drawnVertices_ || runs_ != drawnRuns_;
}

// Call it once after a `build`: a second call in a row would swap the previous picture back in.
void UiRenderer::keep() {
    // The picture's record; the next `build` refills the other pair.
    std::swap(vertices_, drawnVertices_);
    std::swap(runs_, drawnRuns_);
    drawnOnce_ = true;
}

// Needs the GL context. Depth test and culling are still off when it returns, so whatever draws
// next has to enable them if it needs them.
void UiRenderer::draw(int width, int height) {
    const std::vector<float>& vertices = drawnVertices_;
    if (vertices.empty()) return;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Each program holds its own uScreen, so all three are set. The glyph program has to stay last
    // in this list for the uAtlas line below.
    for (GlProgram* program : {&shapes_, &fills_, &glyphs_}) {
        program->use();
        glUniform2f(program->uniform("uScreen"), static_cast<float>(width),
                    static_cast<float>(height));
    }
    // A uniform is set on the program in use: the glyphs' is last.
    glUniform1i(glyphs_.uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_.texture());
    glBindVertexArray(vao_);
    // Binding the vertex array does not bring back the array buffer binding, which the upload
    // needs.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    // All runs share the one upload; each draws its own range of vertices, in the order they were
    // built.
    for (const Run& run : drawnRuns_) {
        (run.ink == Ink::Glyph ? glyphs_ : run.ink == Ink::Fill ? fills_ : shapes_).use();
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace owl::desktop
