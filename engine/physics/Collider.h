// Base of the shapes a scene object can collide with: box, sphere, capsule, mesh and plane.
//
// A collider belongs to the nearest rigid body at or above its object (a compound body when there
// are several, or when it sits on a child or off-centre); without one it is static geometry.
// Mesh and plane colliders are always static geometry. A trigger collider reports overlaps and
// never pushes anything. The collider's object's layer decides what it meets (PhysicsWorld's layer
// matrix); for colliders that are part of a body, contacts use the body object's layer and queries
// each collider's own layer.
//
// Disabling or destroying a collider takes it out of the simulation and out of queries at once,
// and nobody gets an exit event for the touches it had (see PhysicsWorld.h). Shape values (size,
// centre, scale of the object) are read when the collider is (re)built: a setter rebuilds it
// before the next step or query; the object's scale is read then too.
// This type must not step the world or deliver events itself.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class RigidBody;
class PhysicsWorld;
struct PhysicsObject;

class Collider : public Component {
public:
    static void Describe(TypeInfo<Collider>& t);
    ~Collider() override;

    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    // The shared material (null: the world's default friction 0.6, no bounce).
    const std::shared_ptr<const PhysicsMaterial>& sharedMaterial() const { return sharedMaterial_; }
    void setSharedMaterial(std::shared_ptr<const PhysicsMaterial> m);
    // This collider's own copy, made on first use and named "<name> (Instance)"; changes to it
    // apply when the collider is next rebuilt (call MaterialChanged to rebuild now).
    PhysicsMaterial& material();
    // The material in use without making a copy: the own copy once made, else the shared one, else
    // null (the world's default).
    const PhysicsMaterial* materialInUse() const {
        return ownMaterial_ ? ownMaterial_.get() : sharedMaterial_.get();
    }
    void MaterialChanged() { Rebuild(); }

    // The body this collider is part of (even when the collider sits on a child), or null.
    RigidBody* attachedRigidBody() const;
    // In the simulation now: enabled, active, and its body (if any) enabled.
    bool isInWorld() const { return object_ != nullptr; }

    // The point of this collider closest to `position` (the position itself when inside). Exact
    // for box, sphere and capsule; a plane projects onto itself; a mesh returns `position`.
    Vec3 ClosestPoint(const Vec3& position) const;
    // A ray against this collider alone; triggers and layers do not matter here.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    // Makes this collider and `other` pass through each other (or meet again). The pair is filtered
    // per collision object: for a collider that is one part of a compound body, the whole body
    // passes through `other` (ragdoll parts, which each carry their own body, are exact).
    void IgnoreCollision(Collider& other, bool ignore = true);
    const std::vector<Handle<Collider>>& ignoredColliders() const { return ignored_; }

    // Engine bookkeeping, for the physics world's own use.
    PhysicsObject* physicsObject() const { return object_; }
    struct ListenerCache {
        const SceneObject* object = nullptr;
        size_t count = SIZE_MAX;
        const Component* last = nullptr;
        uint16_t hooks = 0;  // the contact hooks its components override
    };
    // Whether a component on its object or its body's overrides one of the `hooks`
    // (Component::ContactHook).
    bool HasListeners(uint16_t hooks) const;

protected:
    Collider() = default;
    // Copies the designer values: centre, trigger flag, material.
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    // The shape at the given object scale, centred at the collider's own origin (centre offset
    // excluded); the caller owns it.
    virtual btCollisionShape* BuildShape(const Vec3& scale) const = 0;
    virtual bool staticOnly() const { return false; }
    // Asks the world to rebuild this collider before the next step or query.
    void Rebuild();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend class RigidBody;

    Vec3 center_{};
    bool isTrigger_ = false;
    std::shared_ptr<const PhysicsMaterial> sharedMaterial_;
    std::shared_ptr<PhysicsMaterial> ownMaterial_;

    // World bookkeeping (never copied).
    PhysicsObject* object_ = nullptr;  // the collision object it lives in (its own or its body's)
    btCollisionShape* shape_ = nullptr;
    int childIndex_ = -1;  // index inside its body's compound shape, -1 when not compound
    uint32_t serial_ = 0;  // changes each time it enters the world; contact records key on it
    bool queued_ = false;
    mutable ListenerCache listeners_[2];
    std::vector<Handle<Collider>> ignored_;
};

}  // namespace eng
