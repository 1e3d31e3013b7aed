// Cuts body parts off a character: a list of named fragments, each a bone of the model; Cut(name)
// takes that fragment off and, once the cut has finished, calls every listener of OnCutCompleted with
// the fragment's name, once per cut.
//
// This form hides the fragment's bone subtree by shrinking the bone to zero scale (skinned vertices
// weighted to it and to its children collapse into a point; animation writes rotations and positions
// only, so the bone stays hidden) and reports completion cutDuration seconds of scaled time later.
// A fragment is cut at most once: a second cut of it, or a cut of an unknown name, does nothing.
// Completions wait in the component and report from its per-frame call, so a deactivated or
// destroyed model reports nothing more. A mesh-splitting form may replace the internals; the fragment
// list, Cut and OnCutCompleted stay as they are. This type knows nothing about who asks for cuts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

template <class T>
class TypeInfo;

class Dismemberment final : public Component {
public:
    struct Fragment {
        std::string Name;
        Handle<Transform> bone;

        static void Describe(TypeInfo<Fragment>& t);
    };

    std::vector<Fragment> fragments;
    float cutDuration = 0.25f;  // seconds of scaled time from the cut to its completion
    CallbackList<const std::string&> OnCutCompleted;

    Dismemberment() = default;
    Dismemberment(const Dismemberment& other)
        : Component(other), fragments(other.fragments), cutDuration(other.cutDuration) {}

    // Cuts the first fragment of that name off; false when there is none or it was already cut.
    bool Cut(const std::string& name);
    // Whether a fragment of that name has been cut (its completion may still be pending).
    bool IsCut(const std::string& name) const;
    int pendingCuts() const { return static_cast<int>(pending_.size()); }

    static void Describe(TypeInfo<Dismemberment>& t);

protected:
    void OnUpdate() override;

private:
    struct PendingCut {
        size_t fragment;
        float remaining;
    };

    std::vector<bool> cut_;  // per fragment index, grown on demand
    std::vector<PendingCut> pending_;
};

}  // namespace eng
