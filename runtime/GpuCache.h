// GPU copies of the engine's meshes and textures, made on first use and made again when the data's
// revision changes; entries unused for a while are dropped. Render textures get a framebuffer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/GpuMesh.h"

namespace eng {
class Mesh;
class Texture;
}  // namespace eng

namespace rt {

struct RenderTarget {
    unsigned fbo = 0;
    unsigned color = 0;
    unsigned depth = 0;
    int width = 0;
    int height = 0;
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // Null for a mesh without vertices or triangles.
    const GpuMesh* Mesh(const eng::Mesh& mesh);
    // The GL texture of an image, or the colour of a render texture's target.
    unsigned Texture(const eng::Texture& texture);
    const RenderTarget& Target(const eng::Texture& renderTexture);
    // Ends a frame: forgets entries not used for `maxIdleFrames` frames.
    void EndFrame(int maxIdleFrames = 120);

private:
    struct MeshEntry {
        std::unique_ptr<GpuMesh> gpu;
        uint64_t revision = ~0ull;
        int vertices = -1;
        uint64_t lastUsed = 0;
    };
    struct TextureEntry {
        unsigned id = 0;
        uint64_t revision = ~0ull;
        uint64_t lastUsed = 0;
        RenderTarget target;
    };
    std::unordered_map<const eng::Mesh*, MeshEntry> meshes_;
    std::unordered_map<const eng::Texture*, TextureEntry> textures_;
    uint64_t frame_ = 1;
};

}  // namespace rt
