#pragma once
// The city's baked lamp light as two filtered textures the shape shaders read by world x/z.
#include <epoxy/gl.h>

#include "platform/LightMap.h"

namespace owl::desktop {

class GlLightMap {
  public:
    GlLightMap();  // dark until the first upload
    GlLightMap(const GlLightMap&) = delete;
    GlLightMap& operator=(const GlLightMap&) = delete;
    ~GlLightMap();

    void upload(const LightMap& map);
    // Binds the light to texture unit `unit` and its direction to `unit + 1`.
    void bind(int unit) const;
    // xy: world x, z of the map's corner; zw: 1 / its extent in metres, for the shaders.
    [[nodiscard]] const float* placement() const noexcept { return placement_; }
    [[nodiscard]] float lampHeight() const noexcept { return lampHeight_; }

  private:
    GLuint light_ = 0, direction_ = 0;
    float placement_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float lampHeight_ = 6.0f;
};

}  // namespace owl::desktop
