// A mesh in GPU buffers: interleaved vertices, 32-bit indices and the index ranges of its submeshes.
// Built from the engine's mesh data by the renderer's cache; knows nothing of materials or objects.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rt {

// One vertex as the shaders read it.
struct GpuVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    uint8_t r, g, b, a;  // vertex colour, white when the mesh has none
    uint8_t bones[4];    // skinning: bone indices (0 when unskinned)
    uint8_t weights[4];  // skinning: weights in 1/255ths (all zero when unskinned)
};

struct GpuSubmesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int32_t baseVertex = 0;
};

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the buffers' contents. `submeshes` index into `indices`.
    void Upload(std::span<const GpuVertex> vertices, std::span<const uint32_t> indices,
                std::span<const GpuSubmesh> submeshes);
    // Binds the vertex array; instance attributes come from the buffer bound by the caller.
    void Bind() const;
    // Draws one submesh `instances` times (the caller set up the instance buffer at `instanceOffset` bytes).
    void DrawInstanced(int submesh, int instances) const;

    int submeshCount() const { return static_cast<int>(submeshes_.size()); }
    bool empty() const { return submeshes_.empty(); }
    // Points the instance attributes (locations 4-9) at `buffer` from `offset` bytes on.
    void BindInstances(unsigned buffer, size_t offset) const;

private:
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ebo_ = 0;
    std::vector<GpuSubmesh> submeshes_;
};

// Per-instance data of the lit shader: a model matrix, albedo and emission.
struct GpuInstance {
    float model[16];
    float albedo[4];
    float emission[4];  // rgb emission; a = 1 when the material has a texture (unused by the flat path)
};

}  // namespace rt
