#pragma once
// The baked city on the GPU: one vertex and index buffer per chunk, kept by the chunk's key so
// a level that loads the same city again draws the meshes already made, and the FacadeAtlas
// as a texture. Meshes no chunk has used for two changes of the city are let go.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/GlProgram.h"
#include "render/ShapeBatches.h"
#include "render/StaticCity.h"

namespace owl::desktop {

class GlCityChunks {
  public:
    GlCityChunks();
    GlCityChunks(const GlCityChunks&) = delete;
    GlCityChunks& operator=(const GlCityChunks&) = delete;
    ~GlCityChunks();

    // Whether a mesh of this key is on the GPU already.
    [[nodiscard]] bool known(std::uint64_t key) const { return meshes_.contains(key); }
    // Takes the chunks' fresh meshes onto the GPU, leaving the chunks without them.
    void upload(StaticCity& city);
    // The program for chunks that `lights` moving lights reach, compiled when first asked for.
    [[nodiscard]] GlProgram& program(int lights);
    // Binds the atlas to texture unit `unit`.
    void bindAtlas(int unit) const;
    // Draws boxes [firstBox, endBox) of one chunk with the program in use.
    void draw(std::uint64_t key, std::size_t firstBox, std::size_t endBox) const;
    // Vertices on the GPU, for the frame statistics and tests of memory.
    [[nodiscard]] std::size_t vertexCount() const noexcept;

  private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        std::size_t vertexCount = 0;
        std::vector<std::uint32_t> boxStarts;
        int usedIn = 0;  // the city's change it was last used in
    };
    static void release(Mesh& mesh);

    std::array<std::unique_ptr<GlProgram>, ShapeBatches::kLightCounts> programs_;
    std::unordered_map<std::uint64_t, Mesh> meshes_;
    GLuint atlas_ = 0;
    int change_ = 0;
};

}  // namespace owl::desktop
