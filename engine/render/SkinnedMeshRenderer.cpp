/*
 * Skins mesh vertices on the CPU. ComputeSkinMatrices makes one matrix per bone, Skin blends them
 * for one vertex, and the public forms run this for one index or the whole mesh, from which
 * worldBounds is taken. Nothing is cached, so each SkinnedVertex call rebuilds the matrices of all
 * bones.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace eng {

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Mat4>& out) const {
    out.assign(bones.size(), Mat4::Identity());
    const std::vector<Mat4>* bind = sharedMesh ? &sharedMesh->bindPoses() : nullptr;
    for (size_t i = 0; i < bones.size(); ++i) {
        Transform* b = bones[i].get();
        if (!b) continue;
        Mat4 m = b->localToWorldMatrix();
        // The right-hand matrix applies first: mesh to bone, then bone to world.
        if (bind && i < bind->size()) m = m * (*bind)[i];
        out[i] = m;
    }
}

// Callers must have checked that sharedMesh is set and index is in range. A bone index outside
// `skin` falls back to `own`.
Vec3 SkinnedMeshRenderer::Skin(const std::vector<Mat4>& skin, const Mat4& own, int index) const {
    const Vec3& v = sharedMesh->positions()[static_cast<size_t>(index)];
    const auto& weights = sharedMesh->boneWeights();
    if (static_cast<size_t>(index) >= weights.size()) return own.MultiplyPoint3x4(v);
    const BoneWeight& w = weights[static_cast<size_t>(index)];
    Vec3 sum;
    float total = 0;
    for (int k = 0; k < 4; ++k) {
        if (w.weight[k] <= 0.0f) continue;
        int bi = w.boneIndex[k];
        const Mat4& m =
            bi >= 0 && static_cast<size_t>(bi) < skin.size() ? skin[static_cast<size_t>(bi)] : own;
        sum += m.MultiplyPoint3x4(v) * w.weight[k];
        total += w.weight[k];
    }
    if (total <= 0.0f) return own.MultiplyPoint3x4(v);
    // Dividing makes weights that do not add up to 1 harmless: 0.5 and 0.3 on bones that both put
    // the vertex at x = 2 sum to 1.6, and 1.6 / 0.8 = 2.
    return sum / total;
}

void SkinnedMeshRenderer::ComputeSkinnedVertices(std::vector<Vec3>& out) const {
    out.clear();
    if (!sharedMesh) return;
    std::vector<Mat4> skin;
    ComputeSkinMatrices(skin);
    Mat4 own = transform().localToWorldMatrix();
    out.reserve(static_cast<size_t>(sharedMesh->vertexCount()));
    for (int i = 0; i < sharedMesh->vertexCount(); ++i) out.push_back(Skin(skin, own, i));
}

Vec3 SkinnedMeshRenderer::SkinnedVertex(int index) const {
    if (!sharedMesh || index < 0 || index >= sharedMesh->vertexCount()) return {};
    std::vector<Mat4> skin;
    ComputeSkinMatrices(skin);
    return Skin(skin, transform().localToWorldMatrix(), index);
}

BoundingBox SkinnedMeshRenderer::worldBounds() const {
    std::vector<Vec3> v;
    ComputeSkinnedVertices(v);
    if (v.empty()) return Renderer::worldBounds();
    // Starts from a real vertex so that the world origin is not drawn into the box.
    BoundingBox b = BoundingBox::FromMinMax(v[0], v[0]);
    for (const Vec3& p : v) b.Encapsulate(p);
    return b;
}

std::vector<Mat4> SkinnedMeshRenderer::CurrentBindPoses() const {
    std::vector<Mat4> out(bones.size(), Mat4::Identity());
    Mat4 own = transform().localToWorldMatrix();
    // Mesh to world, then world to bone. With these as bind poses, unmoved bones reproduce the
    // renderer's own transform.
    for (size_t i = 0; i < bones.size(); ++i)
        if (Transform* b = bones[i].get()) out[i] = b->worldToLocalMatrix() * own;
    return out;
}

}  // namespace eng
