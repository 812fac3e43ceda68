/*
 * Keeps one texture, the lamp colour and the placement that maps world x/z onto that texture.
 * upload() replaces them from a LightMap, and bind() and the accessors hand them to whoever sets
 * up the shaders.
 */
#include "desktop/GlLightMap.h"

#include <algorithm>
#include <cstdint>

namespace owl::desktop {

namespace {

// Respecifies the whole image under the same texture name, so maps of different sizes can follow
// one another.
void fill(GLuint texture, int width, int height, const std::uint8_t* texels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The map's rim is dark, so clamping keeps everything beyond it dark too.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

GlLightMap::GlLightMap() {
    glGenTextures(1, &cells_);
    // Gives bind() a complete texture even before the first upload.
    const std::uint8_t dark[4] = {0, 128, 128, 0};
    fill(cells_, 1, 1, dark);
}

GlLightMap::~GlLightMap() {
    glDeleteTextures(1, &cells_);
}

void GlLightMap::upload(const LightMap& map) {
    color_ = map.color();
    if (map.empty()) {
        // One texel reads the same at any coordinate, so the earlier placement can stay.
        const std::uint8_t dark[4] = {0, 128, 128, 0};
        fill(cells_, 1, 1, dark);
        return;
    }
    fill(cells_, map.width(), map.depth(), map.cells().data());
    placement_[0] = map.origin().x;
    placement_[1] = map.origin().y;
    // Turns metres from the corner into 0..1: if 64 cells spanned 128 m, a point 32 m in would
    // read at 0.25.
    placement_[2] = 1.0f / (static_cast<float>(map.width()) * LightMap::kCell);
    placement_[3] = 1.0f / (static_cast<float>(map.depth()) * LightMap::kCell);
    // Keeps the height above zero: a map giving 0 is stored as 0.5.
    lampHeight_ = std::max(map.lampHeight(), 0.5f);
}

void GlLightMap::bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, cells_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace owl::desktop
