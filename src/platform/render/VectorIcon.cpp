/*
 * Turns SVG text into a list of shapes and then into RGBA pixels. Parsing walks the text from one
 * '<' to the next '>', picks attributes out of each element by plain text search and appends a
 * shape for each rect, circle or polygon; the first one it cannot read gives up the whole drawing.
 * Rasterizing maps sample points of every pixel into viewBox units and asks the coverage test
 * which shapes hold them. The order of the list matters, since a later shape paints over an
 * earlier one.
 */
#include "render/VectorIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace owl {

namespace {

// The value of `name="..."` inside one element's text.
std::optional<std::string> attribute(std::string_view element, std::string_view name) {
    for (std::size_t at = element.find(name); at != std::string_view::npos;
         at = element.find(name, at + 1)) {
        // A name must follow white space, so looking for "x" passes over the end of "rx"; the
        // check for '=' below likewise keeps "r" from matching "rx".
        const bool starts = at > 0 && (element[at - 1] == ' ' || element[at - 1] == '\n' ||
                                       element[at - 1] == '\t');
        const std::size_t eq = at + name.size();
        if (!starts || eq + 1 >= element.size() || element[eq] != '=' || element[eq + 1] != '"')
            continue;
        const std::size_t close = element.find('"', eq + 2);
        if (close == std::string_view::npos) return std::nullopt;
        return std::string(element.substr(eq + 2, close - eq - 2));
    }
    return std::nullopt;
}

// The whole text must be one finite number, so "12px" fails. `out` may be written even then, so
// callers must not rely on it after a false return.
bool number(const std::optional<std::string>& text, float& out) {
    if (!text || text->empty()) return false;
    char* end = nullptr;
    out = std::strtof(text->c_str(), &end);
    return end == text->c_str() + text->size() && std::isfinite(out);
}

// Takes only the seven-character form: "#ff8000" is read in pairs as 255, 128, 0.
bool colour(const std::optional<std::string>& text, std::uint8_t (&rgb)[3]) {
    if (!text || text->size() != 7 || (*text)[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const std::string pair = text->substr(1 + 2 * i, 2);
        rgb[i] = static_cast<std::uint8_t>(std::strtol(pair.c_str(), &end, 16));
        if (end != pair.c_str() + 2) return false;
    }
    return true;
}

}  // namespace

VectorIcon VectorIcon::parse(std::string_view svg, std::string& error) {
    VectorIcon icon;
    error.clear();
    for (std::size_t open = svg.find('<'); open != std::string_view::npos;
         open = svg.find('<', open + 1)) {
        const std::size_t close = svg.find('>', open);
        if (close == std::string_view::npos) {
            error = "an element is not closed";
            return {};
        }
        const std::string_view element = svg.substr(open + 1, close - open - 1);
        // A closing tag such as "/svg" starts with the slash, so its tag comes out empty and
        // matches none of the cases below.
        const std::string_view tag = element.substr(0, element.find_first_of(" \n\t/"));
        Shape shape;
        bool read = true;
        if (tag == "svg") {
            float x = 0, y = 0;
            const auto box = attribute(element, "viewBox");
            if (!box ||
                std::sscanf(box->c_str(), "%f %f %f %f", &x, &y, &icon.viewWidth_,
                            &icon.viewHeight_) != 4 ||
                icon.viewWidth_ <= 0 || icon.viewHeight_ <= 0) {
                error = "the svg element needs a viewBox of four numbers";
                return {};
            }
            continue;
        } else if (tag == "rect") {
            shape.kind = Kind::Rect;
            read = number(attribute(element, "x"), shape.x) &&
                   number(attribute(element, "y"), shape.y) &&
                   number(attribute(element, "width"), shape.width) &&
                   number(attribute(element, "height"), shape.height);
            // The corner radius is optional; it is set back to 0 because a failed read can leave a
            // partial value in it.
            if (!number(attribute(element, "rx"), shape.radius)) shape.radius = 0;
        } else if (tag == "circle") {
            shape.kind = Kind::Circle;
            read = number(attribute(element, "cx"), shape.x) &&
                   number(attribute(element, "cy"), shape.y) &&
                   number(attribute(element, "r"), shape.radius);
        } else if (tag == "polygon") {
            shape.kind = Kind::Polygon;
            std::string points = attribute(element, "points").value_or("");
            // With commas as spaces, "0,0 10,0 5,8" reads as six numbers, the three corners that
            // are the least a polygon may have.
            std::replace(points.begin(), points.end(), ',', ' ');
            const char* at = points.c_str();
            for (char* end = nullptr;; at = end) {
                const float v = std::strtof(at, &end);
                // No progress means the end of the text or something that is not a number.
                if (end == at) break;
                shape.points.push_back(v);
            }
            read = shape.points.size() >= 6 && shape.points.size() % 2 == 0;
        } else {
            continue;  // the prologue, comments, titles and closing tags draw nothing
        }
        if (!read || !colour(attribute(element, "fill"), shape.rgb)) {
            error =
                "cannot read the " + std::string(tag) + " element at byte " + std::to_string(open);
            return {};
        }
        icon.shapes_.push_back(std::move(shape));
    }
    if (icon.shapes_.empty() && error.empty()) error = "the drawing holds no shape";
    return icon;
}

bool VectorIcon::covers(const Shape& s, float x, float y) {
    switch (s.kind) {
        case Kind::Rect: {
            if (x < s.x || y < s.y || x > s.x + s.width || y > s.y + s.height) return false;
            // Half the shorter side is the most a corner can round, which also keeps the lower
            // bound of each clamp below from passing the upper.
            const float r = std::min({s.radius, s.width / 2, s.height / 2});
            // Distance to the nearest point of the rect shrunk by r: in a 10 by 10 rect at 0,0
            // with r 2, the point 0.5,0.5 clamps to 2,2 and 1.5² + 1.5² = 4.5 exceeds 4, so the
            // corner is cut off there.
            const float dx = x - std::clamp(x, s.x + r, s.x + s.width - r);
            const float dy = y - std::clamp(y, s.y + r, s.y + s.height - r);
            return dx * dx + dy * dy <= r * r;
        }
        case Kind::Circle:
            return (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y) <= s.radius * s.radius;
        case Kind::Polygon: {
            bool inside = false;
            const std::size_t n = s.points.size() / 2;
            // Even-odd rule: each edge crossed to the right of the point flips `inside`. `j`
            // starts at the last corner, which closes the outline.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const float xi = s.points[2 * i], yi = s.points[2 * i + 1];
                const float xj = s.points[2 * j], yj = s.points[2 * j + 1];
                // The first test passes only when the ends lie on different sides of y, so the
                // division never meets a level edge.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                    inside = !inside;
            }
            return inside;
        }
    }
    return false;
}

std::vector<std::uint8_t> VectorIcon::rasterize(int size) const {
    constexpr int kSamples = 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 0);
    if (size <= 0) return pixels;
    // Each axis scales by itself, so a viewBox that is not square is stretched to fill the square.
    const float scaleX = viewWidth_ / static_cast<float>(size);
    const float scaleY = viewHeight_ / static_cast<float>(size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float sum[3] = {0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid: with a scale of 16, the first
                    // lies at 0.125 * 16 = 2.
                    const float x = (static_cast<float>(px) + (sx + 0.5f) / kSamples) * scaleX;
                    const float y = (static_cast<float>(py) + (sy + 0.5f) / kSamples) * scaleY;
                    const Shape* top = nullptr;
                    for (const Shape& shape : shapes_)
                        if (covers(shape, x, y)) top = &shape;
                    if (!top) continue;
                    ++covered;
                    for (int c = 0; c < 3; ++c) sum[c] += top->rgb[c];
                }
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            if (covered == 0) continue;
            // Dividing by the covered samples alone keeps an edge pixel in its full colour; alpha
            // carries the coverage, 8 of 16 samples giving 127.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::lround(sum[c] / covered));
            out[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
        }
    return pixels;
}

}  // namespace owl
