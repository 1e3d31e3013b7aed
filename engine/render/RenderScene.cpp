/*
 * Rebuilds the frame's draw lists in one walk over the enabled renderers, sorted by concrete type
 * into mesh batches, skinned draws and lines. For mesh renderers, index_ maps mesh, material and
 * submesh to a slot in batches_, so later instances append a matrix to the same batch. Slots are
 * refilled from the front and the leftover tail is cut off at the end.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace eng {

void RenderScene::Collect(LayerMask layers) {
    index_.clear();
    usedBatches_ = 0;
    usedSkinned_ = 0;
    lines_.clear();
    rendererCount_ = 0;
    // Batches keep their matrix storage between frames; only the used prefix is live.
    for (MeshBatch& b : batches_) b.worlds.clear();

    EnabledList<Renderer>::Walk([&](Renderer& r) {
        if (!r.isDrawn() || !layers.Contains(r.object().layer())) return;
        // Counted before the mesh checks, so a renderer without a mesh counts but draws nothing.
        ++rendererCount_;
        const auto& mats = r.sharedMaterials();
        if (auto* mr = dynamic_cast<MeshRenderer*>(&r)) {
            if (!mr->mesh) return;
            Mat4 world = mr->transform().localToWorldMatrix();
            int subs = mr->mesh->subMeshCount();
            for (int s = 0; s < subs; ++s) {
                // Three submeshes with two materials take materials 0, 1 and 1; an empty list
                // gives null.
                const Material* m =
                    mats.empty()
                        ? nullptr
                        : mats[static_cast<size_t>(std::min<int>(s, static_cast<int>(mats.size()) - 1))]
                              .get();
                Key key{mr->mesh.get(), m, s};
                // The index stores a position, not a pointer, because growing batches_ can move
                // its elements.
                auto [it, fresh] = index_.try_emplace(key, usedBatches_);
                if (fresh) {
                    if (usedBatches_ == batches_.size()) batches_.emplace_back();
                    MeshBatch& b = batches_[usedBatches_++];
                    b.mesh = key.mesh;
                    b.material = m;
                    b.subMesh = s;
                }
                batches_[it->second].worlds.push_back(world);
            }
        } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(&r)) {
            if (!sr->sharedMesh) return;
            if (usedSkinned_ == skinned_.size()) skinned_.emplace_back();
            SkinnedDraw& d = skinned_[usedSkinned_++];
            d.renderer = sr;
            d.mesh = sr->sharedMesh.get();
            // A reused slot still holds the last frame's materials.
            d.materials.clear();
            for (int s = 0; s < d.mesh->subMeshCount(); ++s)
                d.materials.push_back(
                    mats.empty()
                        ? nullptr
                        : mats[static_cast<size_t>(std::min<int>(s, static_cast<int>(mats.size()) - 1))]
                              .get());
            sr->ComputeSkinMatrices(d.skin);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(&r)) {
            lines_.push_back(lr);
        }
    });
    // Drops slots this frame did not fill, so batches() has no empty entries.
    batches_.resize(usedBatches_);
    skinned_.resize(usedSkinned_);
    Camera::GetAllCameras(cameras_);
    light_ = Light::main();
}

}  // namespace eng
