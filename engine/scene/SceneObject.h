// A scene object: a name, a tag, a layer, an own active flag, a transform and its components.
//
// Objects live in a scene (or, as prototypes, inside an object template where they never receive
// lifecycle calls). Create them through Engine::CreateObject or Instantiate; destroy them through
// Engine::Destroy. Component lookups include derived classes and interfaces; "in children" and "in
// parent" lookups start with the object itself and skip inactive objects unless asked.
#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

class Scene;
class ObjectTemplate;

// A set of the layers 0-31.
struct LayerMask {
    uint32_t bits = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t b) : bits(b) {}
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Of(int layer) { return LayerMask(1u << layer); }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
};

class SceneObject final : public HandleTarget {
public:
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // How many times any object's layer has changed: lets caches of per-layer queries notice.
    static uint64_t layerChanges() { return layerChanges_; }
    void setLayer(int layer);  // 0-31; other values are refused with one log line

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs creation and enable calls of the newly active components inside this call;
    // deactivating runs their disable calls and ends their timed sequences.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isPrototype() const { return prototype_; }
    // Destroy was asked for it (or an ancestor); it is removed at the end of the frame.
    bool isBeingDestroyed() const { return destroyQueued_; }

    // Adds a component. On an active object its creation and enable calls run inside this call.
    template <class T, class... A>
    T& AddComponent(A&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // First T on this object, then on its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // First T on this object, then on its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // The T nearest the root among this object and its ancestors.
    template <class T>
    T* GetOutermostComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    size_t componentCount() const { return components_.size(); }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class ObjectTemplate;
    friend class Component;

    SceneObject(std::string name, Scene* scene, bool prototype);
    Component& AttachComponent(std::unique_ptr<Component> c, int executionOrder, Component::CloneFn clone,
                               uint16_t contactHooks);

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    static inline uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool prototype_ = false;
    bool destroyQueued_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    uint32_t rootIndex_ = UINT32_MAX;  // position in the scene's root list, for roots
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- template definitions ----

namespace detail {
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::ExecutionOrder; }) {
        return T::ExecutionOrder;
    } else {
        return 0;
    }
}

// The contact hooks T overrides. `&T::Hook` names Component's own public hook exactly when no class
// down to T redeclares it; an override (public, with another class in the type, or protected, which
// makes the expression ill-formed here) counts as listening.
template <class T>
constexpr uint16_t ContactHooksOf() {
    uint16_t hooks = 0;
    auto add = [&](bool inherited, uint16_t bit) {
        if (!inherited) hooks = static_cast<uint16_t>(hooks | bit);
    };
    add(
        requires {
            requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
        },
        Component::kCollisionEnterHook);
    add(
        requires {
            requires std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>;
        },
        Component::kCollisionStayHook);
    add(
        requires {
            requires std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>;
        },
        Component::kCollisionExitHook);
    add(
        requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>; },
        Component::kTriggerEnterHook);
    add(
        requires { requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>; },
        Component::kTriggerStayHook);
    add(
        requires { requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>; },
        Component::kTriggerExitHook);
    add(
        requires {
            requires std::is_same_v<decltype(&T::OnCollisionEnter2D),
                                    void (Component::*)(const Collision2D&)>;
        },
        Component::kCollisionEnter2DHook);
    add(
        requires {
            requires std::is_same_v<decltype(&T::OnCollisionExit2D), void (Component::*)(const Collision2D&)>;
        },
        Component::kCollisionExit2DHook);
    add(
        requires {
            requires std::is_same_v<decltype(&T::OnParticleCollision), void (Component::*)(SceneObject&)>;
        },
        Component::kParticleCollisionHook);
    return hooks;
}

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}
}  // namespace detail

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    Component::CloneFn clone = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) clone = &detail::CloneComponent<T>;
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), detail::ExecutionOrderOf<T>(), clone, detail::ContactHooksOf<T>());
    return *raw;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !prototype_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const Transform*> stack{&transform_};
    // Depth-first, parents before children, siblings in order.
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const SceneObject& o = t->object();
        if (!includeInactive && !o.activeInHierarchy_ && !o.prototype_) continue;
        o.GetComponents<T>(out);
        const auto& kids = t->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const SceneObject& o = t->object();
        if (!includeInactive && !o.activeInHierarchy_ && !o.prototype_) continue;
        if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetOutermostComponentInParent(bool includeInactive) const {
    T* found = nullptr;
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const SceneObject& o = t->object();
        if (!includeInactive && !o.activeInHierarchy_ && !o.prototype_) continue;
        if (T* c = o.GetComponent<T>()) found = c;
    }
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return object_->GetComponentInParent<T>(includeInactive);
}

}  // namespace eng
