// Draws the game's icon (assets/icon.svg) as a PNG of one size, for the desktop's icon theme:
//   owl_render_icon ICON.svg SIZE OUT.png
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "render/VectorIcon.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

// Exits with 2 for a wrong argument count, 1 when the input is refused or the PNG can't be
// written, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: owl_render_icon ICON.svg SIZE OUT.png\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const owl::VectorIcon icon = owl::VectorIcon::parse(text.str(), error);
    // atoi gives 0 for text that isn't a number, which the range check below then refuses.
    const int size = std::atoi(argv[2]);
    if (!in || !error.empty() || size <= 0 || size > 4096) {
        std::cerr << "owl_render_icon: " << argv[1] << ": " << (error.empty() ? "bad size" : error)
                  << '\n';
        return 1;
    }
    const auto pixels = icon.rasterize(size);
    // Four bytes a pixel with no padding between rows: at size 48 a row is 48 * 4 = 192 bytes.
    if (!stbi_write_png(argv[3], size, size, 4, pixels.data(), size * 4)) {
        std::cerr << "owl_render_icon: cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
