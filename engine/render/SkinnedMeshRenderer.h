// Draws a mesh deformed by a list of bone transforms (linear blend skinning).
//
// Each vertex's world position is the weighted sum of (bone i's local-to-world matrix x bind pose i)
// applied to the mesh-space vertex, for its four bone weights; bind pose i maps mesh space to bone i's
// space at bind time. The skinning itself happens in the desktop renderer every frame; the CPU forms
// here serve tests, bounds and tools. Bones that are gone count as the identity. The root bone only
// anchors the bounds.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class SkinnedMeshRenderer final : public Renderer {
public:
    static void Describe(TypeInfo<SkinnedMeshRenderer>& t);
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Handle<Transform>> bones;
    Handle<Transform> rootBone;

    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

    // Per bone: local-to-world x bind pose (the identity for a missing bone or bind pose).
    void ComputeSkinMatrices(std::vector<Mat4>& out) const;
    // World positions of every mesh vertex under the current bone poses. A vertex without weights
    // follows this renderer's own transform.
    void ComputeSkinnedVertices(std::vector<Vec3>& out) const;
    Vec3 SkinnedVertex(int index) const;

    BoundingBox worldBounds() const override;

    // Bind poses for the current bone poses, as seen from this renderer's transform.
    std::vector<Mat4> CurrentBindPoses() const;

private:
    Vec3 Skin(const std::vector<Mat4>& skin, const Mat4& own, int index) const;
};

}  // namespace eng
