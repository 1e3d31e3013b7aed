// Hierarchy helpers on scene transforms: siblings and children by tag, depth, the topmost ancestor,
// a component on the first direct child that has one, easing toward a target, and finding by path.
//
// Every helper takes a possibly null transform and answers none (or 0) for it. FindRootParent of a
// root gives none, not the root itself. FindByPath: a path starting with "/" is looked up from the
// loaded scenes' top objects (Engine::FindByPath); otherwise its "/"-separated pieces are walked
// from `t`, ".." to the parent and any other piece to the direct child of that name, and the first
// piece that finds nothing gives none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

class TransformExtensions {
public:
    static eng::Transform* FindBrotherWithTag(const eng::Transform* transform,
                                              const std::vector<std::string>& tags);
    static eng::Transform* FindChildWithTag(const eng::Transform* transform,
                                            const std::vector<std::string>& tags);
    static int GetDepth(const eng::Transform* transform);
    static eng::Transform* FindRootParent(const eng::Transform* transform);

    template <class T>
    static T* GetComponentInChildrenNoRecursion(const eng::Transform* transform) {
        if (!transform) return nullptr;
        for (eng::Transform* child : transform->children())
            if (T* c = child->object().GetComponent<T>()) return c;
        return nullptr;
    }

    // Position and rotation of `t` move toward `target`'s by Force clamped to [0, 1] (linear and
    // spherical interpolation), in world space or in local values.
    static void FollowToTarget(eng::Transform* t, const eng::Transform* target, float force, bool worldSpace);
    static eng::Transform* FindByPath(const eng::Transform* t, std::string_view path);

private:
    static bool HasTag(const eng::Transform& t, const std::vector<std::string>& tags);
};
