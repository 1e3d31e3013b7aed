// A per-frame snapshot of what the current engine draws, for the desktop renderer to walk cheaply.
//
// Collect() gathers every drawn renderer (Renderer::isDrawn) on layers in the mask: mesh renderers
// grouped into batches of the same mesh, material and submesh with one world matrix per instance
// (ready for instanced drawing), skinned renderers with their skin matrices, and line renderers;
// plus the cameras by depth and the main light. Pointers stay valid until the scene changes, so use
// a snapshot within the frame that made it. Storage is reused between calls.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class Mesh;
class Material;
class Camera;
class Light;
class LineRenderer;
class SkinnedMeshRenderer;

struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    std::vector<Mat4> worlds;
};

struct SkinnedDraw {
    const SkinnedMeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    std::vector<const Material*> materials;  // one per submesh
    std::vector<Mat4> skin;                  // bone local-to-world x bind pose
};

class RenderScene {
public:
    void Collect(LayerMask layers = LayerMask::All());

    const std::vector<MeshBatch>& batches() const { return batches_; }
    const std::vector<SkinnedDraw>& skinned() const { return skinned_; }
    const std::vector<const LineRenderer*>& lines() const { return lines_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const Light* light() const { return light_; }
    // Drawn renderers counted by the last Collect.
    int rendererCount() const { return rendererCount_; }

private:
    struct Key {
        const Mesh* mesh;
        const Material* material;
        int subMesh;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.mesh);
            h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            return h ^ (static_cast<size_t>(k.subMesh) * 0x100000001b3ull);
        }
    };

    std::vector<MeshBatch> batches_;
    std::vector<SkinnedDraw> skinned_;
    std::vector<const LineRenderer*> lines_;
    std::vector<Camera*> cameras_;
    const Light* light_ = nullptr;
    int rendererCount_ = 0;
    std::unordered_map<Key, size_t, KeyHash> index_;
    size_t usedBatches_ = 0;
    size_t usedSkinned_ = 0;
};

}  // namespace eng
