/*
 * Keeps one mesh in a vertex array with a vertex and an index buffer, and issues its instanced
 * draws. Upload creates the GL objects on its first call and later only replaces their contents.
 * To draw, call Bind, then BindInstances, which writes into the bound vertex array, then
 * DrawInstanced for a submesh. All of this, the destructor included, needs the owning GL context
 * to be current.
 */
#include "runtime/GpuMesh.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace rt {

GpuMesh::~GpuMesh() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (ebo_ != 0) glDeleteBuffers(1, &ebo_);
}

void GpuMesh::Upload(std::span<const GpuVertex> vertices, std::span<const uint32_t> indices,
                     std::span<const GpuSubmesh> submeshes) {
    // The vertex array remembers the layout and both buffers, so this runs once per mesh.
    // Locations 4 to 9 are left free for BindInstances.
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, px)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, nx)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, u)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, r)));
        glEnableVertexAttribArray(10);
        // The integer variant hands bone indices to the shader unconverted, while the weights
        // below are normalised: a byte of 51 arrives as 0.2.
        glVertexAttribIPointer(10, 4, GL_UNSIGNED_BYTE, stride,
                               reinterpret_cast<void*>(offsetof(GpuVertex, bones)));
        glEnableVertexAttribArray(11);
        glVertexAttribPointer(11, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, weights)));
    }
    // The index buffer binding belongs to the bound vertex array, so without this bind the upload
    // below would change another mesh's index buffer.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STATIC_DRAW);
    submeshes_.assign(submeshes.begin(), submeshes.end());
}

void GpuMesh::Bind() const {
    glBindVertexArray(vao_);
}

void GpuMesh::BindInstances(unsigned buffer, size_t offset) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(GpuInstance));
    for (int col = 0; col < 4; ++col) {
        const GLuint loc = 4 + col;
        glEnableVertexAttribArray(loc);
        // The matrix takes four locations, one column each. With 96-byte instances, an offset of
        // 288 (instance 3) puts column 2 at byte 288 + 32 = 320.
        glVertexAttribPointer(
            loc, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offset + offsetof(GpuInstance, model) + col * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(GpuInstance, albedo)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(GpuInstance, emission)));
    glVertexAttribDivisor(9, 1);
}

// `submesh` is not checked here and must lie in 0 to submeshCount() - 1. GL wants the first index
// as a byte offset, so firstIndex 6 becomes 24.
void GpuMesh::DrawInstanced(int submesh, int instances) const {
    const GpuSubmesh& s = submeshes_[static_cast<size_t>(submesh)];
    if (s.indexCount == 0 || instances <= 0) return;
    glDrawElementsInstancedBaseVertex(
        GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<size_t>(s.firstIndex) * sizeof(uint32_t)), instances,
        s.baseVertex);
}

}  // namespace rt
