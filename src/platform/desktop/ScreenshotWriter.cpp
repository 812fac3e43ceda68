/*
 * Reads the current GL context's back buffer into memory and writes it as an RGB PNG; call it
 * before the buffers are swapped, which leaves the back buffer undefined.
 */
#include "desktop/ScreenshotWriter.h"

#include <epoxy/gl.h>

#include <system_error>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace owl::desktop {

bool ScreenshotWriter::save(const std::filesystem::path& file, int width, int height,
                            std::string& error) {
    std::error_code ec;
    // A failure here is not reported by itself; it shows up when the write below fails.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    // Rows are packed tightly: at width 5 the default alignment of 4 would pad 15 bytes to 16 and
    // overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; a PNG starts at the top.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.string().c_str(), width, height, 3, pixels.data(), width * 3)) {
        error = "cannot write the screenshot " + file.string();
        return false;
    }
    return true;
}

}  // namespace owl::desktop
