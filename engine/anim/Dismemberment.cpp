/*
 * Takes named body fragments off a skinned character while the game runs. Cut() only marks a
 * fragment and queues it with a due time; the RunCuts() coroutine takes the queue in order, splits
 * the mesh over several frames and lets Sever() turn the part into an object of its own. The
 * marks, the queue and the body's private mesh copy persist between cuts, so later requests build
 * on earlier ones.
 */
#include "engine/anim/Dismemberment.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshExtensions.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace eng {

namespace {

Transform* MeshBoneOf(const BodyFragment& f) {
    if (Transform* t = f.CorespondingMeshBone.get()) return t;
    return f.bone.get();
}

}  // namespace

// The first fragment with this name decides. It is refused if it or a fragment above it is already
// cut, but an earlier cut further down the limb does not block it.
bool Dismemberment::Cut(const std::string& name) {
    for (size_t i = 0; i < fragments.size(); ++i) {
        if (fragments[i].Name != name) continue;
        if (IsCutAt(i)) return false;
        for (const BodyFragment* up = fragments[i].GetNearestParent(fragments); up != nullptr;
             up = up->GetNearestParent(fragments)) {
            // The subtraction gives an index only because `up` points into `fragments` itself.
            if (IsCutAt(static_cast<size_t>(up - fragments.data()))) return false;
        }
        if (cut_.size() < fragments.size()) cut_.resize(fragments.size(), false);
        // Marked at request time, so IsCut() is true and a repeated Cut() fails during the whole
        // cutDuration before the limb comes off.
        cut_[i] = true;
        queue_.push_back({i, Time::time() + cutDuration});
        // One coroutine serves the whole queue. It looks at queue_ again after each cut, so
        // requests made while it runs need no second one.
        if (!runner_.running()) runner_ = StartSequence(RunCuts());
        return true;
    }
    return false;
}

bool Dismemberment::IsCut(const std::string& name) const {
    for (size_t i = 0; i < fragments.size() && i < cut_.size(); ++i)
        if (fragments[i].Name == name && cut_[i]) return true;
    return false;
}

// A vertex goes with the limb when at least half a unit of its weight lies on bones in the chain:
// 0.4 + 0.2 = 0.6 goes, 0.3 stays. Missing bones and vertices without weights count as not in the
// chain.
std::vector<bool> Dismemberment::SelectVertices(const Mesh& mesh, const SkinnedMeshRenderer& renderer,
                                                const Transform& bone) {
    std::vector<bool> chain(renderer.bones.size(), false);
    for (size_t b = 0; b < renderer.bones.size(); ++b)
        if (const Transform* t = renderer.bones[b].get()) chain[b] = t->IsChildOf(bone);
    const std::vector<BoneWeight>& weights = mesh.boneWeights();
    std::vector<bool> mask(static_cast<size_t>(mesh.vertexCount()), false);
    for (size_t v = 0; v < weights.size() && v < mask.size(); ++v) {
        float inChain = 0;
        for (int k = 0; k < 4; ++k) {
            const int b = weights[v].boneIndex[k];
            if (b >= 0 && static_cast<size_t>(b) < chain.size() && chain[static_cast<size_t>(b)])
                inChain += weights[v].weight[k];
        }
        mask[v] = inChain >= 0.5f;
    }
    return mask;
}

// Renderers without a mesh are passed over, which lets RunCuts() dereference sharedMesh unchecked.
SkinnedMeshRenderer* Dismemberment::RendererOf(const Transform& bone) const {
    for (SkinnedMeshRenderer* r : object().GetComponentsInChildren<SkinnedMeshRenderer>()) {
        if (!r->sharedMesh) continue;
        for (const Handle<Transform>& b : r->bones)
            if (b.get() == &bone) return r;
    }
    return nullptr;
}

Sequence Dismemberment::RunCuts() {
    while (!queue_.empty()) {
        const size_t index = queue_.front().fragment;
        std::shared_ptr<MeshSplit> split;
        SkinnedMeshRenderer* body = nullptr;
        Transform* bone = index < fragments.size() ? MeshBoneOf(fragments[index]) : nullptr;
        if (bone != nullptr) body = RendererOf(*bone);
        if (body != nullptr) {
            // The mesh may be shared with other renderers, so the first cut gives this one its own
            // copy. The next cut on the same renderer finds ownMesh_ already in place and splits
            // it further.
            if (body->sharedMesh != ownMesh_) {
                ownMesh_ = MeshExtensions::Copy(*body->sharedMesh);
                body->sharedMesh = ownMesh_;
            }
            split = MeshExtensions::SimpleSplit(ownMesh_, SelectVertices(*ownMesh_, *body, *bone));
        }
        // The split goes on in the background meanwhile, for a frame at least; once the cut is due it
        // is finished on the spot, so the limb comes off on the same frame in every run of a seed.
        for (bool waited = !split; !waited || Time::time() + 1e-6f < queue_.front().due; waited = true) {
            // Without a split `waited` starts true, so only the due time holds the loop, and a cut
            // already due does not wait at all.
            if (split) split->Resume();
            co_await Wait::Seconds(0);  // once a frame, standing still while paused
        }
        if (split) split->Finish();
        // Popped only now because the wait reads front().due, and before the `continue` lines,
        // which would otherwise meet the same entry forever.
        queue_.pop_front();
        if (index >= fragments.size()) continue;  // the list was shortened meanwhile
        if (split && split->state() != MeshSplit::State::Finished) continue;
        // The bone or the renderer may have gone while the split ran; look them up again.
        bone = MeshBoneOf(fragments[index]);
        if (bone != nullptr)
            Sever(*bone, split ? RendererOf(*bone) : nullptr, split ? split->result() : nullptr);
        // A copy, since a handler of the event may change `fragments`. The event fires even if the
        // bone is gone by now.
        const std::string name = fragments[index].Name;
        OnCutCompleted.Invoke(name);
        // A handler may have destroyed this component, so leave before the loop touches queue_
        // again.
        if (isBeingDestroyed()) co_return;
    }
}

void Dismemberment::Sever(Transform& bone, SkinnedMeshRenderer* body, const std::shared_ptr<Mesh>& part) {
    if (body == nullptr || !part) return;  // nothing drawn to carry over: the bone only comes loose
    // Looked up through the old parent before detaching; afterwards the bone has no ancestors to
    // search.
    Animator* animator = nullptr;
    if (Transform* parent = bone.parent()) animator = parent->object().GetComponentInParent<Animator>(true);
    bone.SetParent(nullptr, true);
    if (animator != nullptr) animator->Rebind();  // it no longer drives the moved bones

    SceneObject& limb = bone.object();
    SkinnedMeshRenderer* drawn = MeshExtensions::Copy(*body, limb);
    drawn->sharedMesh = part;
    drawn->rootBone = &bone;
    // A limb that already has a RigidBody keeps its layer, colliders and mass as they are.
    // Otherwise the sphere is added only where no collider exists.
    if (limb.GetComponent<RigidBody>() == nullptr) {
        limb.setLayer(body->object().layer());
        if (limb.GetComponent<Collider>() == nullptr) limb.AddComponent<SphereCollider>(severedRadius);
        limb.AddComponent<RigidBody>().setMass(severedMass);
    }
}

}  // namespace eng
