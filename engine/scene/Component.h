// Base of every behaviour attached to a scene object.
//
// Lifecycle, per component (the engine calls these; see Engine.h for the frame order):
//   OnCreate        once, when its object is first active in the hierarchy: at scene load, inside
//                   Instantiate, inside AddComponent on an active object, or at first activation.
//                   Runs even while the component is disabled.
//   OnEnable        each time it becomes enabled on an active object (right after OnCreate too).
//   OnDisable       each time it stops being so, and before OnDestroyed.
//   OnFirstFrame    once, before its first OnUpdate, after it was first enabled. A component enabled
//                   before or during a frame's update phase gets it within that same frame, before
//                   the frame's end-of-frame point; it gets its first OnUpdate in the next frame.
//   OnUpdate        every frame.               OnAfterUpdate  every frame after all OnUpdate calls.
//   OnPhysicsStep   every fixed physics step (none while the time scale is 0).
//   OnParentChanged / OnChildrenChanged  after a re-parenting of its object / of a direct child.
//   OnDestroyed     once, when it or its object is destroyed (also when the scene unloads).
//   OnCollisionEnter/Stay/Exit, OnTriggerEnter/Stay/Exit (3D), OnCollisionEnter2D/Exit2D,
//   OnParticleCollision  contact events, sent by the physics and particle systems through
//                   ComponentEvents (ComponentEvents.h) inside the physics step.
// Per-frame and physics-step calls reach only enabled components of active objects that are not
// being destroyed. A component that does not override OnUpdate, OnAfterUpdate or OnPhysicsStep drops
// out of that call list after the first call (overrides must not call the base version).
//
// Execution order: a class may declare `static constexpr int ExecutionOrder = n;` (default 0).
// Lower numbers run first in creation, first-frame, per-frame and physics-step calls; equal numbers
// run in the order the components were created.
//
// Timed sequences (Sequence.h) started by a component belong to it: they end silently when its
// object is destroyed or deactivated. Disabling only the component does not stop them; a component
// that needs that stops them in OnDisable.
//
// Components are copied when their object is instantiated from a template: designer fields are
// copied by the class's copy constructor, and handles inside the copy that point into the template
// are pointed at the new objects. Engine bookkeeping is never copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Sequence.h"

namespace eng {

class SceneObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct Collision2D;

namespace detail {
template <class T>
constexpr uint16_t ContactHooksOf();
}  // namespace detail

class Component : public HandleTarget {
public:
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and its enable call has run.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    // Destroy was asked for this component or its object; it gets no more calls.
    bool isBeingDestroyed() const;

    int executionOrder() const { return executionOrder_; }

    // Which contact hooks this component's class overrides (a ContactHook mask). Worked out from the
    // type when the component is added: a class that keeps the base hooks is never handed those
    // events, and the physics world skips contact pairs nobody listens to.
    enum ContactHook : uint16_t {
        kCollisionEnterHook = 1 << 0,
        kCollisionStayHook = 1 << 1,
        kCollisionExitHook = 1 << 2,
        kTriggerEnterHook = 1 << 3,
        kTriggerStayHook = 1 << 4,
        kTriggerExitHook = 1 << 5,
        kCollisionEnter2DHook = 1 << 6,
        kCollisionExit2DHook = 1 << 7,
        kParticleCollisionHook = 1 << 8,
        kCollisionHooks = kCollisionEnterHook | kCollisionStayHook | kCollisionExitHook,
        kTriggerHooks = kTriggerEnterHook | kTriggerStayHook | kTriggerExitHook,
        kAllContactHooks = 0x1FF,
    };
    uint16_t contactHooks() const { return contactHooks_; }

    // Component lookups relative to this component's object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Starts a timed sequence owned by this component. It runs at once up to its first wait.
    // On an object that is not active, nothing starts: one log line, and an empty handle.
    SequenceHandle StartSequence(Sequence sequence);
    // Stops one sequence (a no-op for an empty or finished handle); a sequence may stop itself, in
    // which case it ends at its next wait.
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();
    int runningSequenceCount() const { return static_cast<int>(sequences_.size()); }

protected:
    Component() = default;
    // Copies only designer state (the enabled flag); the engine's bookkeeping starts fresh.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate();
    virtual void OnAfterUpdate();
    virtual void OnPhysicsStep();
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}
    virtual void OnDestroyed() {}

    // Contact events. `Collision` and `Collider` come from engine/physics, `Collision2D` from
    // engine/physics2d; the particle system reports the object its particles hit.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnParticleCollision(SceneObject& /*other*/) {}

private:
    friend class Engine;
    friend class SceneObject;
    friend class DispatchList;
    friend class SequenceScheduler;
    friend class ComponentEvents;
    template <class T>
    friend constexpr uint16_t detail::ContactHooksOf();

    enum Hook : uint8_t { kUpdateHook = 1, kAfterUpdateHook = 2, kPhysicsHook = 4 };
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* object_ = nullptr;
    CloneFn clone_ = nullptr;
    uint64_t creationSeq_ = 0;
    int executionOrder_ = 0;
    uint32_t dispatchIndex_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    std::vector<uint32_t> sequences_;  // scheduler slots of the sequences it owns
    uint8_t hooks_ = kUpdateHook | kAfterUpdateHook | kPhysicsHook;
    uint16_t contactHooks_ = kAllContactHooks;
    bool enabled_ = true;
    bool created_ = false;
    bool activeAndEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    // Cached "may receive per-frame calls": started, active and enabled, not being destroyed.
    bool runnable_ = false;
};

}  // namespace eng
