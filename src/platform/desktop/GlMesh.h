#pragma once
// A static mesh (position and normal per vertex) drawn many times in one instanced draw, with
// a per-instance stream: model matrix, colour, emissive colour, material parameters and the
// indices of the lights that reach it.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "render/ShapeBatches.h"

namespace owl::desktop {

class GlMesh {
  public:
    // `vertices`: x y z nx ny nz per vertex; `indices`: triangles.
    GlMesh(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices);
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();

    void drawInstanced(const std::vector<ShapeInstance>& instances);

  private:
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace owl::desktop
