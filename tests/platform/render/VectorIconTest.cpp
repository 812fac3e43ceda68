// The icon reader: the shapes it knows drawn in order, edges blended, a bad file refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/VectorIcon.h"

namespace owl {
namespace {

TEST(VectorIconTest, ShapesAreDrawnInOrderOverATransparentSquare) {
    std::string error;
    const VectorIcon icon = VectorIcon::parse(
        R"(<svg viewBox="0 0 8 8"><rect x="0" y="0" width="4" height="8" fill="#ff0000"/>)"
        R"(<circle cx="6" cy="2" r="1" fill="#00ff00"/>)"
        R"(<polygon points="4,8 8,8 8,4" fill="#0000ff"/><rect x="0" y="0" width="1" )"
        R"(height="1" fill="#ffffff"/></svg>)",
        error);
    ASSERT_TRUE(error.empty()) << error;
    const auto px = icon.rasterize(8);
    auto at = [&px](int x, int y) { return &px[(y * 8 + x) * 4]; };
    EXPECT_EQ(at(0, 0)[0], 255);  // the white square over the red one
    EXPECT_EQ(at(0, 0)[1], 255);
    EXPECT_EQ(at(2, 5)[0], 255);  // red
    EXPECT_EQ(at(2, 5)[1], 0);
    EXPECT_EQ(at(2, 5)[3], 255);
    EXPECT_EQ(at(7, 7)[2], 255);   // the blue corner
    EXPECT_EQ(at(5, 5)[3], 0);     // nothing drawn: transparent
    const int edge = at(6, 1)[3];  // the circle's edge, blended
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

TEST(VectorIconTest, AnElementItCannotReadIsNamed) {
    for (const char* svg :
         {R"(<svg viewBox="0 0 8 8"><rect x="0" y="0" width="4" fill="#ff0000"/>)",
          R"(<svg viewBox="0 0 8 8"><circle cx="1" cy="1" r="1" fill="red"/>)",
          R"(<svg><circle cx="1" cy="1" r="1" fill="#ff0000"/>)",
          R"(<svg viewBox="0 0 8 8"></svg>)"}) {
        std::string error;
        (void)VectorIcon::parse(svg, error);
        EXPECT_FALSE(error.empty()) << svg;
    }
}

TEST(VectorIconTest, TheGamesIconReadsWhole) {
    std::ifstream in(std::filesystem::path(OWL_ASSETS_DIR) / "icon.svg");
    std::stringstream svg;
    svg << in.rdbuf();
    std::string error;
    const VectorIcon icon = VectorIcon::parse(svg.str(), error);
    EXPECT_TRUE(error.empty()) << error;
    const auto px = icon.rasterize(16);
    EXPECT_EQ(px[(8 * 16 + 8) * 4 + 3], 255);  // the middle is drawn
    EXPECT_EQ(px[3], 0);                       // the rounded corner is not
}

}  // namespace
}  // namespace owl
