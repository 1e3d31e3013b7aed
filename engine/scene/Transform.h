// The placement of a scene object: parent, ordered children, local and world pose.
//
// Every scene object owns exactly one transform. World position, rotation and scale are cached and
// recomputed on demand: changing a local value marks the transform and everything under it stale.
// The world scale is the product of local scales along the chain (exact for uniform scales).
// Re-parenting goes through SetParent, which keeps the world pose or the local pose as asked and
// raises the parent-changed and children-changed notifications.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace eng {

class SceneObject;

enum class Space { World, Self };

class Transform final : public HandleTarget {
public:
    SceneObject& object() const { return *object_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; a null parent makes this a root of its scene. With keepWorldPose the world pose
    // stays and the local pose is recomputed; otherwise the local pose stays. Refuses (with one log
    // line, returning false) a parent inside this transform's own subtree or in another world.
    bool SetParent(Transform* newParent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by slash-separated path of names, relative to this transform ("Arm/Hand").
    Transform* Find(std::string_view path) const;
    // The direct child with this name.
    Transform* FindChild(std::string_view name) const;
    Transform& root();
    int depth() const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // Itself and every transform below it, depth-first, parents before children.
    void GetHierarchy(std::vector<Transform*>& out, bool activeOnly = false);

    // Local pose.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& r);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quat::Euler(e)); }

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& r);
    void SetPositionAndRotation(const Vec3& p, const Quat& r);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::Euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Turns the object so that its forward (up) axis points along v.
    void setForward(const Vec3& v) { setRotation(Quat::LookRotation(v, Vec3::up())); }
    void setUp(const Vec3& v) { setRotation(Quat::FromToRotation(up(), v) * rotation()); }

    // Moves by v, in world axes or in the object's own axes.
    void Translate(const Vec3& v, Space space = Space::Self);
    // Turns by Euler angles, about world axes or the object's own axes.
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    // Turns about a world axis through a world point (moves the position too).
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldTarget, const Vec3& upHint = Vec3::up());

    // Conversions between this transform's local space and world space.
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return rotation().inverse() * d; }
    Vec3 TransformVector(const Vec3& v) const;  // with scale
    Vec3 InverseTransformVector(const Vec3& v) const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Set whenever this transform's world pose may have changed (its own or an ancestor's change);
    // systems that mirror poses (physics, drawing) read and clear it.
    bool hasChanged() const { return hasChanged_; }
    void clearChanged() { hasChanged_ = false; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class Scene;
    friend class ObjectTemplate;

    explicit Transform(SceneObject* owner) : object_(owner) {}

    void MarkDirty();
    void UpdateWorld() const;
    void AttachTo(Transform* newParent, int index);  // raw link, no pose or notification work
    void Detach();

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};

    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    bool hasChanged_ = true;
};

}  // namespace eng
