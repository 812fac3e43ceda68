#pragma once
// The city's baked lamp light as one filtered texture the shape shaders read by world x/z.
#include <epoxy/gl.h>

#include "render/LightMap.h"

namespace owl::desktop {

class GlLightMap {
  public:
    GlLightMap();  // dark until the first upload
    GlLightMap(const GlLightMap&) = delete;
    GlLightMap& operator=(const GlLightMap&) = delete;
    ~GlLightMap();

    void upload(const LightMap& map);
    void bind(int unit) const;
    // xy: world x, z of the map's corner; zw: 1 / its extent in metres, for the shaders.
    [[nodiscard]] const float* placement() const noexcept { return placement_; }
    [[nodiscard]] float lampHeight() const noexcept { return lampHeight_; }
    [[nodiscard]] const Vec3& color() const noexcept { return color_; }

  private:
    GLuint cells_ = 0;
    Vec3 color_{0.0f};
    float placement_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float lampHeight_ = 6.0f;
};

}  // namespace owl::desktop
