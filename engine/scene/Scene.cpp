/*
 * Keeps a scene's roots in order, with each root storing its own slot so that removal needs no
 * search. Removal leaves a null hole, which keeps the other slots valid. Compaction closes the
 * holes in order and rewrites the stored slots.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace eng {

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(rootCount());
    for (SceneObject* o : roots_)
        if (o) out.push_back(o);
    return out;
}

void Scene::AddRoot(SceneObject* o) {
    o->rootIndex_ = static_cast<uint32_t>(roots_.size());
    roots_.push_back(o);
    o->scene_ = this;
}

void Scene::RemoveRoot(SceneObject* o) {
    if (o->rootIndex_ < roots_.size() && roots_[o->rootIndex_] == o) {
        roots_[o->rootIndex_] = nullptr;
        ++deadRoots_;
    }
    o->rootIndex_ = UINT32_MAX;
    // Waits until more than 64 holes fill over half the list: 65 holes in 129 slots compact, in
    // 130 they don't.
    if (deadRoots_ > 64 && deadRoots_ * 2 > roots_.size()) CompactRoots();
}

void Scene::CompactRoots() {
    if (deadRoots_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < roots_.size(); ++r) {
        if (SceneObject* o = roots_[r]) {
            o->rootIndex_ = static_cast<uint32_t>(w);
            roots_[w++] = o;
        }
    }
    roots_.resize(w);
    deadRoots_ = 0;
}

// Holes don't count: in [A, null, B], B has index 1 but slot 2.
int Scene::RootIndexOf(const SceneObject* o) const {
    int index = 0;
    for (SceneObject* r : roots_) {
        if (r == o) return index;
        if (r) ++index;
    }
    return -1;
}

void Scene::MoveRoot(SceneObject* o, int index) {
    // Without holes, slots equal visible indices, and the renumbering loop below meets no null.
    CompactRoots();
    roots_.erase(roots_.begin() + o->rootIndex_);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, o);
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootIndex_ = static_cast<uint32_t>(i);
}

}  // namespace eng
