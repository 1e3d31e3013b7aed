/*
 * Pairs bones with same-named transforms once, then replays those pairs after each frame's
 * updates. SetBonesTarget builds bones_data from the avatars, and OnAfterUpdate only walks that
 * list, so no names are compared per frame.
 */
#include "game/squad/MotionCapturer.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace {

// Depth first, each parent ahead of its children, so the order of targets, and of pairs sharing a
// name, follows the hierarchy.
void ListHierarchy(eng::Transform& root, std::vector<eng::Transform*>& out) {
    out.push_back(&root);
    for (eng::Transform* child : root.children()) ListHierarchy(*child, out);
}

}  // namespace

void BonesAvatar::Describe(eng::TypeInfo<BonesAvatar>& t) {
    t.Field("name", &BonesAvatar::name);
    t.Field("bones", &BonesAvatar::bones);
    t.Field("otherRoot", &BonesAvatar::otherRoot);
}

void MotionCapturer::Describe(eng::TypeInfo<MotionCapturer>& t) {
    t.Field("avatars", &MotionCapturer::avatars);
}

void MotionCapturer::OnFirstFrame() {
    for (const BonesAvatar& avatar : avatars) SetBonesTarget(avatar.bones, avatar.otherRoot.get());
}

// Appends to bones_data without clearing it, so a second call adds to the earlier pairs. A null
// root adds nothing.
void MotionCapturer::SetBonesTarget(const std::vector<eng::Handle<eng::Transform>>& my_bones,
                                    eng::Transform* other_root) {
    if (other_root == nullptr) return;
    std::vector<eng::Transform*> targets;
    ListHierarchy(*other_root, targets);
    for (const eng::Handle<eng::Transform>& handle : my_bones) {
        eng::Transform* bone = handle.get();
        if (bone == nullptr) continue;
        for (eng::Transform* target : targets) {
            if (bone->object().name() != target->object().name()) continue;
            bones_data.emplace_back(bone, target);
            bones_data.back().FollowToTarget();
        }
    }
}

void MotionCapturer::OnAfterUpdate() {
    // Pairs run in list order; a parent bone moved after its child carries the child along, so
    // order in the bones list matters.
    for (const MotionCaptureBoneData& pair : bones_data) pair.FollowToTarget();
}
