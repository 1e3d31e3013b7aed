// Cuts body parts off a character: a list of named fragments (BodyFragment), each a bone of the
// model; Cut(name) takes that fragment off and, once the cut has finished, calls every listener of
// OnCutCompleted with the fragment's name, once per cut.
//
// A cut splits the skinned mesh that draws the bone: the body gets a mesh of its own on its first cut
// (template meshes are shared by every body), the vertices weighted mostly to the fragment's bone
// chain (the bone of the drawn skeleton, CorespondingMeshBone when set, and every bone under it) are
// selected, and MeshExtensions::SimpleSplit moves their triangles into a copy while a timed sequence
// waits on it frame by frame. When it has ended, the bone leaves the body for the scene root with its
// chain (its world pose kept), carries a renderer of its own drawing the cut-off triangles and, when
// it has none, a light rigid body with a small collider so that it falls; the body's animator lets go
// of the moved bones. A body without a skinned mesh only lets the bone come loose.
//
// Cuts split one after another in the order they were made, and each completes on the first frame
// at least cutDuration seconds of scaled time after it was asked for, waiting for the split then if
// it has not ended (nothing completes while paused). A fragment is
// cut at most once; a cut of an unknown name, of a fragment already cut, or of one below a fragment already
// cut (it fell with it) does nothing. A split that fails (logged by the split) reports no completion and
// leaves the bone where it is. Completions report from the component's own sequence, so a deactivated or
// destroyed model reports nothing more. This type knows nothing about who asks for cuts.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/render/BodyFragment.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Transform.h"

namespace eng {

template <class T>
class TypeInfo;
class SkinnedMeshRenderer;

class Dismemberment final : public Component {
public:
    using Fragment = BodyFragment;

    std::vector<BodyFragment> fragments;
    float cutDuration = 0.25f;    // least seconds of scaled time from the cut to its completion
    float severedMass = 0.3f;     // of the rigid body a cut-off part gets when it has none
    float severedRadius = 0.08f;  // of the sphere collider it then gets
    CallbackList<const std::string&> OnCutCompleted;

    Dismemberment() = default;
    Dismemberment(const Dismemberment& other)
        : Component(other),
          fragments(other.fragments),
          cutDuration(other.cutDuration),
          severedMass(other.severedMass),
          severedRadius(other.severedRadius) {}

    // Cuts the first fragment of that name off; false when there is none, it was already cut, or a
    // fragment above it was.
    bool Cut(const std::string& name);
    // Whether a fragment of that name has been cut (its completion may still be pending).
    bool IsCut(const std::string& name) const;
    int pendingCuts() const { return static_cast<int>(queue_.size()); }

    // Per vertex of `mesh`: whether its weights on the bones of `renderer` at or under `bone` sum to
    // at least a half.
    static std::vector<bool> SelectVertices(const Mesh& mesh, const SkinnedMeshRenderer& renderer,
                                            const Transform& bone);

    static void Describe(TypeInfo<Dismemberment>& t);

private:
    bool IsCutAt(size_t fragment) const { return fragment < cut_.size() && cut_[fragment]; }
    Sequence RunCuts();
    SkinnedMeshRenderer* RendererOf(const Transform& bone) const;
    void Sever(Transform& bone, SkinnedMeshRenderer* body, const std::shared_ptr<Mesh>& part);

    std::vector<bool> cut_;  // per fragment index, grown on demand
    struct PendingCut {
        size_t fragment;
        float due;  // scaled game time of the earliest completion
    };
    std::deque<PendingCut> queue_;
    SequenceHandle runner_;
    std::shared_ptr<Mesh> ownMesh_;  // the body's private mesh, made on its first cut
};

}  // namespace eng
