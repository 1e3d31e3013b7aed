/*
 * Keeps the tree of scene objects and their poses. Local values are the source; world values are a
 * cache that setters mark stale through MarkDirty() and readers refresh through UpdateWorld().
 * World setters convert their input into the parent's space and store it as local values.
 * Re-parenting unlinks with Detach(), links with AttachTo(), then restores the pose if asked and
 * tells the engine. Transforms without a parent are kept in order by their scene instead of a
 * child list.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {
// An axis scaled to 0 has no inverse and gives 0 instead of infinity: (2, 0, 1) becomes (0.5, 0,
// 1). Points taken into such a space get 0 on that axis.
Vec3 SafeInverseScale(const Vec3& s) {
    return {s.x != 0.0f ? 1.0f / s.x : 0.0f, s.y != 0.0f ? 1.0f / s.y : 0.0f,
            s.z != 0.0f ? 1.0f / s.z : 0.0f};
}

}  // namespace

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    Scene* s = object_->scene_;
    // A transform with neither parent nor scene reports 0.
    return s ? s->RootIndexOf(object_) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& kids = parent_->children_;
        kids.erase(std::find(kids.begin(), kids.end(), this));
        // The index counts positions after the removal. Moving A to 2 in A B C D leaves B C D and
        // then gives B C A D; anything above 3 puts it last.
        index = std::clamp(index, 0, static_cast<int>(kids.size()));
        kids.insert(kids.begin() + index, this);
    } else if (Scene* s = object_->scene_) {
        s->MoveRoot(object_, index);
    }
}

Transform* Transform::FindChild(std::string_view name) const {
    for (Transform* c : children_)
        if (c->object_->name() == name) return c;
    return nullptr;
}

// Walks down one name at a time and skips empty parts, so "Arm//Hand" equals "Arm/Hand". Among
// children of the same name only the first is followed, with no second try if the rest of the path
// fails below it. A path without names, such as "/", never leaves this transform and returns null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            at = at->FindChild(part);
            if (!at) return nullptr;
        }
        start = end + 1;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::depth() const {
    int d = 0;
    for (const Transform* t = parent_; t; t = t->parent_) ++d;
    return d;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::GetHierarchy(std::vector<Transform*>& out, bool activeOnly) {
    // An inactive object cuts off its whole subtree. Prototypes are exempt from the activity test.
    if (activeOnly && !object_->activeInHierarchy() && !object_->isPrototype()) return;
    out.push_back(this);
    for (Transform* c : children_) c->GetHierarchy(out, activeOnly);
}

void Transform::MarkDirty() {
    // A stale transform always has stale descendants, so the walk stops at the first stale one.
    if (worldDirty_) {
        // Set again even when already stale, because the flag may have been cleared without the
        // world pose being read.
        hasChanged_ = true;
        return;
    }
    worldDirty_ = true;
    hasChanged_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    if (parent_) {
        // Ancestors are refreshed first, so a fresh transform never sits under a stale one.
        // MarkDirty() relies on this when it stops early.
        parent_->UpdateWorld();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
        // The offset is scaled and turned by the parent: with the parent at (10, 0, 0), scale 2
        // and no rotation, local (1, 0, 0) lands at (12, 0, 0).
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Vec3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::setLocalRotation(const Quat& r) {
    // Normalized here so that rounding errors from repeated turns do not build up.
    localRotation_ = r.normalized();
    MarkDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& r) {
    // Undoes the parent's rotation, since UpdateWorld() puts it in front again: parent * (inverse
    // parent * r) gives r.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * r : r);
}

// Writes both values before a single MarkDirty(), so the subtree is walked once instead of twice.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (parent_->rotation().inverse() * r).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = r.normalized();
    }
    MarkDirty();
}

void Transform::Translate(const Vec3& v, Space space) {
    // In own axes v is rotated but not scaled, so its length is a world distance.
    setPosition(position() + (space == Space::Self ? rotation() * v : v));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = Quat::Euler(eulerDegrees);
    if (space == Space::Self) {
        // A turn multiplied on the right acts about the object's own axes; on the left, as in the
        // other branch, about the world's.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the point. Half a turn about the y axis through (1, 0, 0) takes (3, 0,
    // 0), with offset (2, 0, 0), to (-1, 0, 0).
    Vec3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& upHint) {
    Vec3 d = worldTarget - position();
    if (d.magnitude() <= kEpsilon) return;  // nowhere to look: keep the current rotation
    setRotation(Quat::LookRotation(d, upHint));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, p);
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    UpdateWorld();
    // Undoes TransformPoint() in reverse order: position, rotation, scale. With position (10, 0,
    // 0), scale 2 and no rotation, (12, 0, 0) becomes (2, 0, 0) and then (1, 0, 0).
    return Vec3::Scale(SafeInverseScale(worldScale_), worldRotation_.inverse() * (p - worldPosition_));
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    UpdateWorld();
    return worldRotation_ * Vec3::Scale(worldScale_, v);
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    UpdateWorld();
    return Vec3::Scale(SafeInverseScale(worldScale_), worldRotation_.inverse() * v);
}

Mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return Mat4::TRS(worldPosition_, worldRotation_, worldScale_);
}

// Unlinks only; the cached world pose is left as it was until AttachTo() marks it stale. A root
// index of UINT32_MAX means the object is not in its scene's root list, so there is nothing to
// remove.
void Transform::Detach() {
    if (parent_) {
        auto& kids = parent_->children_;
        kids.erase(std::find(kids.begin(), kids.end(), this));
        parent_ = nullptr;
    } else if (object_->scene_ && object_->rootIndex_ != UINT32_MAX) {
        object_->scene_->RemoveRoot(object_);
    }
}

void Transform::AttachTo(Transform* newParent, int index) {
    parent_ = newParent;
    if (newParent) {
        auto& kids = newParent->children_;
        // A negative or too large index appends.
        if (index < 0 || index > static_cast<int>(kids.size())) index = static_cast<int>(kids.size());
        kids.insert(kids.begin() + index, this);
        Scene* target = newParent->object_->scene_;
        if (object_->scene_ != target) {
            // The scene pointer is stored per object, so a move to another scene has to update the
            // whole subtree, inactive objects included.
            std::vector<Transform*> all;
            GetHierarchy(all);
            for (Transform* t : all) t->object_->scene_ = target;
        }
    } else if (object_->scene_) {
        object_->scene_->AddRoot(object_);
    }
    MarkDirty();
}

bool Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    // Nothing changes, so no notification goes out.
    if (newParent == parent_) return true;
    if (object_->destroying_) return false;
    if (newParent) {
        // Also catches the transform itself as parent. A loop in the tree would make the walks up
        // and down it endless.
        if (newParent->IsChildOf(*this)) {
            Log::Error("Cannot put '" + object_->name() + "' under its own descendant '" +
                       newParent->object_->name() + "'");
            return false;
        }
        if (newParent->object_->isPrototype() != object_->isPrototype()) {
            Log::Error("Cannot put '" + object_->name() + "' under '" + newParent->object_->name() +
                       "': one is part of an object template, the other of a scene");
            return false;
        }
    }
    Vec3 wp, ws;
    Quat wr;
    if (keepWorldPose) {
        // Read before unlinking, since the world pose is computed through the old parent.
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    Transform* oldParent = parent_;
    Detach();
    AttachTo(newParent, -1);
    if (keepWorldPose) {
        if (newParent) {
            // Written straight to the fields: AttachTo() has already marked this subtree stale,
            // and reading the new parent refreshes only that parent and its ancestors.
            localPosition_ = newParent->InverseTransformPoint(wp);
            localRotation_ = (newParent->rotation().inverse() * wr).normalized();
            // World scale 2 under a parent of scale 4 gives local scale 0.5. On an axis where the
            // parent's scale is 0 the world scale cannot be kept.
            localScale_ = Vec3::Scale(ws, SafeInverseScale(newParent->lossyScale()));
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    if (!object_->isPrototype()) {
        Engine& e = Engine::Current();
        // Activity is brought up to date before the notifications, and both come after the pose is
        // final.
        e.RefreshActivity(*object_);
        e.NotifyParentChanged(*object_);
        if (oldParent) e.NotifyChildrenChanged(&oldParent->object());
        if (newParent) e.NotifyChildrenChanged(&newParent->object());
    }
    return true;
}

}  // namespace eng
