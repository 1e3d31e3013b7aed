/*
 * Answers questions about a transform's place in the hierarchy by walking parent and child links,
 * and eases one transform toward another. The tag searches look at direct children only and
 * compare through HasTag; the sibling search is the child search started from the parent.
 * FollowToTarget is the one helper that moves a transform.
 */
#include "avatar/objects/TransformExtensions.h"

#include "engine/core/MathUtil.h"
#include "engine/scene/Engine.h"

bool TransformExtensions::HasTag(const eng::Transform& t, const std::vector<std::string>& tags) {
    // One matching tag is enough, and an empty list matches nothing.
    for (const std::string& tag : tags)
        if (t.object().CompareTag(tag)) return true;
    return false;
}

eng::Transform* TransformExtensions::FindBrotherWithTag(const eng::Transform* transform,
                                                        const std::vector<std::string>& tags) {
    if (!transform || !transform->parent()) return nullptr;
    // The parent's children include the starting transform, so it can be returned itself when it
    // carries one of the tags.
    return FindChildWithTag(transform->parent(), tags);
}

eng::Transform* TransformExtensions::FindChildWithTag(const eng::Transform* transform,
                                                      const std::vector<std::string>& tags) {
    if (!transform) return nullptr;
    for (eng::Transform* child : transform->children())
        if (HasTag(*child, tags)) return child;
    return nullptr;
}

int TransformExtensions::GetDepth(const eng::Transform* transform) {
    int depth = 0;
    // Counts ancestors: a root gives 0, its child 1, its grandchild 2.
    for (const eng::Transform* t = transform ? transform->parent() : nullptr; t; t = t->parent()) ++depth;
    return depth;
}

eng::Transform* TransformExtensions::FindRootParent(const eng::Transform* transform) {
    if (!transform || !transform->parent()) return nullptr;
    eng::Transform* t = transform->parent();
    while (t->parent()) t = t->parent();
    return t;
}

void TransformExtensions::FollowToTarget(eng::Transform* t, const eng::Transform* target, float force,
                                         bool worldSpace) {
    if (!t || !target) return;
    // k is the share of the remaining gap closed per call: with 0.5, a gap of 8 shrinks to 4, then
    // 2.
    const float k = eng::Clamp01(force);
    if (worldSpace) {
        t->SetPositionAndRotation(eng::Vec3::Lerp(t->position(), target->position(), k),
                                  eng::Quat::Slerp(t->rotation(), target->rotation(), k));
    } else {
        t->setLocalPosition(eng::Vec3::Lerp(t->localPosition(), target->localPosition(), k));
        t->setLocalRotation(eng::Quat::Slerp(t->localRotation(), target->localRotation(), k));
    }
}

eng::Transform* TransformExtensions::FindByPath(const eng::Transform* t, std::string_view path) {
    if (!path.empty() && path.front() == '/') {
        // An absolute path does not use t, which may therefore be null here.
        eng::SceneObject* o = eng::Engine::Current().FindByPath(path.substr(1));
        return o ? &o->transform() : nullptr;
    }
    if (!t) return nullptr;
    const eng::Transform* at = t;
    size_t start = 0;
    for (;;) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view piece = path.substr(start, end - start);
        // From a hand, "../Arm" steps to the parent, then to its child Arm. A trailing slash
        // leaves an empty last piece, which is looked up as a child name.
        at = piece == ".." ? at->parent() : at->FindChild(piece);
        if (!at) return nullptr;
        if (end == path.size()) break;
        start = end + 1;
    }
    return const_cast<eng::Transform*>(at);
}
