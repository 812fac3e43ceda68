/*
 * Moves baked chunk meshes into GL buffers and draws ranges of their boxes. upload() runs once per
 * change of the city: it takes over fresh meshes, stamps those the city uses with the change
 * counter and frees the ones whose stamp is too old. draw() then finds a mesh by its key and
 * expects a program from program() to be in use already, with the atlas bound through bindAtlas().
 * A current GL context is needed from construction to destruction.
 */
#include "desktop/GlCityChunks.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "desktop/CityShaders.h"
#include "render/FacadeAtlas.h"

namespace owl::desktop {

GlCityChunks::GlCityChunks() {
    const std::vector<std::uint8_t> texels = FacadeAtlas::paint();
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, FacadeAtlas::kSize, FacadeAtlas::kSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Close up, texels stay sharp: the windows are rectangles on the texel grid, so their edges
    // stay straight. Far off, the nearest of the mip levels: far facades blend their windows
    // instead of shimmering, at the cost of one filtered read.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Faces run along the atlas's columns as far as they reach; its rows never run out.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// `lights` indexes the array unchecked, so it must lie from 0 to kLightCounts - 1. The object
// keeps ownership, and the reference stays good for its lifetime.
GlProgram& GlCityChunks::program(int lights) {
    auto& slot = programs_[static_cast<std::size_t>(lights)];
    if (!slot)
        slot =
            std::make_unique<GlProgram>(CityShaders::vertex(lights), CityShaders::fragment(lights));
    return *slot;
}

GlCityChunks::~GlCityChunks() {
    for (auto& [key, mesh] : meshes_) release(mesh);
    glDeleteTextures(1, &atlas_);
}

// Frees the GL objects but leaves the map entry and its stale names in place, so a caller that
// goes on using the map has to erase the entry.
void GlCityChunks::release(Mesh& mesh) {
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    glDeleteVertexArrays(1, &mesh.vao);
}

void GlCityChunks::upload(StaticCity& city) {
    ++change_;
    for (CityChunk& chunk : city.chunks()) {
        if (chunk.mesh) {
            auto found = meshes_.find(chunk.key);
            if (found != meshes_.end()) {
                // Mesh holds bare GL names and has no destructor; erasing or overwriting the entry
                // alone would leak its buffers.
                release(found->second);
                meshes_.erase(found);
            }
            const BakedMesh& baked = *chunk.mesh;
            Mesh mesh;
            glGenVertexArrays(1, &mesh.vao);
            glBindVertexArray(mesh.vao);
            glGenBuffers(1, &mesh.vertices);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(baked.vertices.size() * sizeof(BakedVertex)),
                         baked.vertices.data(), GL_STATIC_DRAW);
            constexpr GLsizei stride = sizeof(BakedVertex);
            // The order sets the attribute locations, 0 for position to 4 for ambient, and the
            // city's vertex shader has to agree with it. The second number is the count of floats.
            const std::pair<std::size_t, GLint> attributes[] = {
                {offsetof(BakedVertex, position), 3},
                {offsetof(BakedVertex, normal), 3},
                {offsetof(BakedVertex, atlas), 2},
                {offsetof(BakedVertex, color), 3},
                {offsetof(BakedVertex, ambient), 3}};
            for (GLuint i = 0; i < 5; ++i) {
                glEnableVertexAttribArray(i);
                glVertexAttribPointer(i, attributes[i].second, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(attributes[i].first));
            }
            glGenBuffers(1, &mesh.indices);
            // The vertex array records this binding, which lets draw() bind the vertex array
            // alone. It also means the vertex array must be unbound before the index buffer is.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(baked.indices.size() * sizeof(std::uint32_t)),
                         baked.indices.data(), GL_STATIC_DRAW);
            glBindVertexArray(0);
            mesh.indexCount = static_cast<GLsizei>(baked.indices.size());
            mesh.vertexCount = baked.vertices.size();
            mesh.boxStarts = baked.boxStarts;
            meshes_[chunk.key] = mesh;
            // Frees the CPU copy, and keeps the next upload() from sending the same mesh again.
            chunk.mesh.reset();
        }
        // Stamps fresh meshes and those kept from earlier alike. A chunk with neither is passed
        // over, and draw() ignores its key.
        if (auto found = meshes_.find(chunk.key); found != meshes_.end())
            found->second.usedIn = change_;
    }
    // Kept for two changes: a menu between two levels of the same city does not cost a bake.
    for (auto entry = meshes_.begin(); entry != meshes_.end();) {
        // At change 5, meshes last used in 3, 4 or 5 stay and one last used in 2 goes.
        if (entry->second.usedIn >= change_ - 2) {
            ++entry;
            continue;
        }
        release(entry->second);
        entry = meshes_.erase(entry);
    }
}

void GlCityChunks::bindAtlas(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Leaves unit 0 active, so later texture calls that assume it do not disturb `unit`.
    glActiveTexture(GL_TEXTURE0);
}

void GlCityChunks::draw(std::uint64_t key, std::size_t firstBox, std::size_t endBox) const {
    const auto found = meshes_.find(key);
    if (found == meshes_.end()) return;
    const std::vector<std::uint32_t>& starts = found->second.boxStarts;
    // boxStarts holds each box's first index and one closing entry, so it is one longer than the
    // number of boxes. With starts 0, 36, 72, boxes [1, 2) draw 36 indices from byte 144, and an
    // endBox of 9 is cut to 2.
    endBox = std::min(endBox, starts.size() - 1);
    if (firstBox >= endBox) return;
    glBindVertexArray(found->second.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(starts[endBox] - starts[firstBox]),
                   GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(starts[firstBox] * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

// Counts kept meshes too, even those the present city does not use.
std::size_t GlCityChunks::vertexCount() const noexcept {
    std::size_t n = 0;
    for (const auto& [key, mesh] : meshes_) n += mesh.vertexCount;
    return n;
}

}  // namespace owl::desktop
