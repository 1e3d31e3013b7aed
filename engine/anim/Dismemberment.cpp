#include "engine/anim/Dismemberment.h"

#include "engine/scene/Time.h"

namespace eng {

bool Dismemberment::Cut(const std::string& name) {
    for (size_t i = 0; i < fragments.size(); ++i) {
        if (fragments[i].Name != name) continue;
        if (cut_.size() < fragments.size()) cut_.resize(fragments.size(), false);
        if (cut_[i]) return false;
        cut_[i] = true;
        if (Transform* bone = fragments[i].bone.get()) bone->setLocalScale(Vec3::zero());
        pending_.push_back({i, cutDuration});
        return true;
    }
    return false;
}

bool Dismemberment::IsCut(const std::string& name) const {
    for (size_t i = 0; i < fragments.size() && i < cut_.size(); ++i)
        if (fragments[i].Name == name && cut_[i]) return true;
    return false;
}

void Dismemberment::OnUpdate() {
    if (pending_.empty()) return;
    const float dt = Time::deltaTime();
    for (PendingCut& p : pending_) p.remaining -= dt;
    // Report in the order the cuts were made; a listener may cut again, which appends.
    size_t i = 0;
    while (i < pending_.size()) {
        if (pending_[i].remaining > 0) {
            ++i;
            continue;
        }
        const size_t fragment = pending_[i].fragment;
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (fragment >= fragments.size()) continue;  // the list was shortened meanwhile
        const std::string name = fragments[fragment].Name;
        OnCutCompleted.Invoke(name);
        if (isBeingDestroyed()) return;
    }
}

}  // namespace eng
