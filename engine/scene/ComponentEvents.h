// Delivers contact events to the components of one scene object.
//
// The physics worlds and the particle system call these from inside the physics step. An event reaches
// every enabled component of the object, in component order, while the object is active and not being
// destroyed; a component destroyed by an earlier listener in the same delivery is skipped. This file
// only routes calls: it knows nothing of how contacts are found.
#pragma once

#include "engine/scene/Component.h"

namespace eng {

class ComponentEvents {
public:
    static void CollisionEnter(SceneObject& target, const Collision& c) {
        Send(target, Component::kCollisionEnterHook, [&](Component& k) { k.OnCollisionEnter(c); });
    }
    static void CollisionStay(SceneObject& target, const Collision& c) {
        Send(target, Component::kCollisionStayHook, [&](Component& k) { k.OnCollisionStay(c); });
    }
    static void CollisionExit(SceneObject& target, const Collision& c) {
        Send(target, Component::kCollisionExitHook, [&](Component& k) { k.OnCollisionExit(c); });
    }
    static void TriggerEnter(SceneObject& target, Collider& other) {
        Send(target, Component::kTriggerEnterHook, [&](Component& k) { k.OnTriggerEnter(other); });
    }
    static void TriggerStay(SceneObject& target, Collider& other) {
        Send(target, Component::kTriggerStayHook, [&](Component& k) { k.OnTriggerStay(other); });
    }
    static void TriggerExit(SceneObject& target, Collider& other) {
        Send(target, Component::kTriggerExitHook, [&](Component& k) { k.OnTriggerExit(other); });
    }
    static void CollisionEnter2D(SceneObject& target, const Collision2D& c) {
        Send(target, Component::kCollisionEnter2DHook, [&](Component& k) { k.OnCollisionEnter2D(c); });
    }
    static void CollisionExit2D(SceneObject& target, const Collision2D& c) {
        Send(target, Component::kCollisionExit2DHook, [&](Component& k) { k.OnCollisionExit2D(c); });
    }
    static void ParticleCollision(SceneObject& target, SceneObject& other) {
        Send(target, Component::kParticleCollisionHook, [&](Component& k) { k.OnParticleCollision(other); });
    }

private:
    template <class Fn>
    static void Send(SceneObject& target, uint16_t hook, Fn&& fn);
};

}  // namespace eng

#include "engine/scene/SceneObject.h"

namespace eng {

template <class Fn>
void ComponentEvents::Send(SceneObject& target, uint16_t hook, Fn&& fn) {
    if (!target.activeInHierarchy() || target.isBeingDestroyed()) return;
    // Listeners may add or destroy components: walk handles taken before the first call, not the
    // live list. Objects carry few components, so the handles live on the stack (thousands of
    // contact events a step must not allocate).
    constexpr size_t kInline = 16;
    const size_t n = target.componentCount();
    Handle<Component> inlineHandles[kInline];
    std::vector<Handle<Component>> spill;
    Handle<Component>* listeners = inlineHandles;
    if (n > kInline) {
        spill.resize(n);
        listeners = spill.data();
    }
    for (size_t i = 0; i < n; ++i) listeners[i] = target.components()[i].get();
    for (size_t i = 0; i < n; ++i) {
        Component* k = listeners[i].get();
        if (k == nullptr || !(k->contactHooks() & hook) || !k->enabled() || k->isBeingDestroyed()) continue;
        if (!target.activeInHierarchy() || target.isBeingDestroyed()) return;
        fn(*k);
    }
}

}  // namespace eng
