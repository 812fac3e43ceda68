/*
 * Sets up one vertex array over three buffers: fixed vertices, fixed indices and an instance
 * stream. The constructor describes the whole layout once; drawInstanced() refills just the stream
 * and issues a single draw. The caller has the matching program in use and a GL context current.
 */
#include "desktop/GlMesh.h"

#include <cstddef>

namespace owl::desktop {

GlMesh::GlMesh(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices)
    : indexCount_(static_cast<GLsizei>(indices.size())) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Vertices are 24 bytes apart, with the normal starting at byte 12. A null pointer here means
    // offset 0 in the bound buffer.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);

    glGenBuffers(1, &instanceBuffer_);
    // Attribute pointers capture the buffer bound at the time of the call, so this must precede
    // the instance attributes. The buffer has no storage until the first draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr GLsizei stride = sizeof(ShapeInstance);
    // A matrix attribute takes one location per column, here 2 to 5 at bytes 0, 16, 32 and 48.
    // This relies on ShapeInstance beginning with the model matrix as 16 floats in column order.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        // A divisor of 1 steps the attribute once per instance; with 0 it would advance with the
        // vertices.
        glVertexAttribDivisor(2 + column, 1);
    }
    const std::size_t offsets[] = {
        offsetof(ShapeInstance, color), offsetof(ShapeInstance, emissive),
        offsetof(ShapeInstance, params), offsetof(ShapeInstance, lights)};
    static_assert(LightPicker::kLightsPerShape == 4, "one vec4 attribute of light indices");
    // Locations 6 to 9 carry colour, emissive, params and lights, as four floats each. Reordering
    // the offsets means changing the shader's locations as well.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(6 + i);
        glVertexAttribPointer(6 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsets[i]));
        glVertexAttribDivisor(6 + i, 1);
    }
    // Unbinding keeps later buffer calls from altering this mesh's recorded index buffer.
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

// Replacing the storage keeps the buffer's name, so the attribute pointers set in the constructor
// stay valid whatever the number of instances. An empty list leaves the GL state untouched.
void GlMesh::drawInstanced(const std::vector<ShapeInstance>& instances) {
    if (instances.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Orphan the old storage so the driver need not wait for last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ShapeInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

}  // namespace owl::desktop
