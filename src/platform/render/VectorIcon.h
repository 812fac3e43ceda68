#pragma once
// A flat drawing in a small part of SVG (rect with rounded corners, circle, polygon, each with a
// "#rrggbb" fill, drawn in order over a transparent square) turned into pixels at any size.
// The game's icon is one such file: the window shows it and the build makes the desktop's
// icon sizes from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace owl {

class VectorIcon {
  public:
    // Reads the drawing; on failure `error` says which element could not be read.
    static VectorIcon parse(std::string_view svg, std::string& error);

    // RGBA pixels, `size` x `size`, rows from the top; each pixel averages 4 x 4 samples.
    [[nodiscard]] std::vector<std::uint8_t> rasterize(int size) const;
    [[nodiscard]] bool empty() const noexcept { return shapes_.empty(); }

  private:
    enum class Kind { Rect, Circle, Polygon };
    struct Shape {
        Kind kind = Kind::Rect;
        float x = 0, y = 0, width = 0, height = 0, radius = 0;  // rect (radius: rx) or circle
        std::vector<float> points;                              // polygon: x0 y0 x1 y1 ...
        std::uint8_t rgb[3] = {0, 0, 0};
    };
    [[nodiscard]] static bool covers(const Shape& shape, float x, float y);

    float viewWidth_ = 1, viewHeight_ = 1;
    std::vector<Shape> shapes_;
};

}  // namespace owl
