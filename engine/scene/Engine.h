// The engine context: scenes and their objects, the component lifecycle, the frame loop, time,
// timed sequences and engine systems. One engine is current at a time (the program's, or a test's);
// components reach it through Engine::Current() and the free helpers at the end of this header.
//
// One frame, in this order (Engine::Frame):
//   1. clock: frame count, unscaled and scaled frame time
//   2. systems: OnFrameBegin (input and pointer events)
//   3. first-frame calls of components enabled since the last first-frame pass
//   4. physics steps for the scaled time that passed, at most maxPhysicsStepsPerFrame; each step:
//      physics-step calls, systems' OnPhysicsSimulate (simulation, contact and trigger calls),
//      then sequences waiting for the next physics step
//   5. per-frame calls (OnUpdate)
//   6. sequences waiting for seconds, real seconds, the next frame or a condition
//   7. systems: OnAnimate (animation evaluation)
//   8. after-update calls (OnAfterUpdate)
//   9. first-frame calls of components enabled during this frame (they get OnUpdate next frame)
//  10. systems: OnRender
//  11. sequences waiting for the end of the frame
//  12. delayed destructions that came due, then every deferred destruction
//  13. systems: OnFrameEnd, then a pending scene switch
//
// Decisions this engine makes:
//   - Destroy is deferred to step 12 of the current frame (or of the next frame, when asked between
//     frames). Until then the object exists and handles to it stay valid, but it and its components
//     get no more calls and their sequences end at once. Destroying twice is a no-op. Destroy with a
//     delay counts scaled seconds (it stands still while paused); a delay of 0 means this frame.
//   - Destruction calls OnDisable for every enabled component of the subtree, then OnDestroyed for
//     every created one, parents before children; then the memory goes and handles read empty.
//   - Creation batches (scene load, Instantiate, activation) run OnCreate then OnEnable component by
//     component, sorted by execution order, then by creation.
//   - Global finds walk the loaded scenes (active first, then the persistent one), roots in order,
//     each depth-first; inactive objects are skipped unless asked.
//   - Scene switches happen at step 13 (LoadScene) or at the end of the next frame (LoadSceneAsync).
//     LoadSceneNow switches at once and is for program start and tests, outside component calls.
//   - The first scene is an empty one named "Untitled".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/DispatchList.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Time.h"

namespace eng {

using SceneBuilder = std::function<void(Scene&)>;

// Progress of an asynchronous scene load.
class AsyncSceneLoad {
public:
    const std::string& sceneName() const { return name_; }
    bool isDone() const { return done_; }

private:
    friend class Engine;
    std::string name_;
    uint64_t requestFrame_ = 0;
    bool done_ = false;
};

enum class FramePhase {
    Idle,
    FrameBegin,
    FirstFrame,
    Physics,
    Update,
    Sequences,
    Animate,
    AfterUpdate,
    LateFirstFrame,
    Render,
    EndOfFrame,
    Destruction,
    FrameEnd
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one whole frame with the given real frame time in seconds.
    void Frame(float unscaledDeltaTime);
    FramePhase phase() const { return phase_; }
    bool inFrame() const { return phase_ != FramePhase::Idle; }

    // ---- objects ----
    // A new active, empty object in the active scene, or under `parent` (local pose identity).
    SceneObject& CreateObject(std::string name = "Object", Transform* parent = nullptr);

    // Copies of a template (or of any live object's subtree). Without a pose the copy keeps the
    // source root's own pose (as local pose under `parent`, as world pose without one); with a pose
    // the copy's root is placed there in world space. Creation and enable calls of the copy run
    // inside the call; its first frame comes later. Returns the copy's root.
    SceneObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);
    SceneObject* Instantiate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    // The same, returning the copy root's T (null, with the copy kept, when the root has none).
    template <class T>
    T* Instantiate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation,
                   Transform* parent = nullptr) {
        SceneObject* o = Instantiate(tmpl, position, rotation, parent);
        return o ? o->GetComponent<T>() : nullptr;
    }

    void Destroy(SceneObject* object, float delaySeconds = 0.0f);
    void Destroy(SceneObject& object, float delaySeconds = 0.0f) { Destroy(&object, delaySeconds); }
    void Destroy(Component* component);
    // Destroys at once; only between frames (inside a frame it falls back to Destroy).
    void DestroyImmediate(SceneObject* object);

    // Moves a root object into the persistent scene, which scene switches leave alone.
    void KeepAcrossLoads(SceneObject& object);

    // ---- finding ----
    template <class T>
    T* FindFirst(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    SceneObject* FindByName(std::string_view name, bool includeInactive = false) const;
    // "Root/Child/Grandchild"; a leading "/" is allowed. Walks inactive objects too.
    SceneObject* FindByPath(std::string_view path) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // Visits every object of the loaded scenes in find order; return false to stop.
    void ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive = false) const;

    // ---- scenes ----
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Switches at the end of the current frame; false (and one log line) for an unknown name.
    bool LoadScene(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    bool LoadSceneNow(std::string_view name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene();

    // ---- systems ----
    // Systems may be added at any time, also from inside another system's call: the loops over them
    // go by index, so a system added during one reaches that loop's remaining calls.
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        systemIndex_[std::type_index(typeid(T))] = raw;
        return *raw;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    TimeState& time() { return time_; }
    SequenceScheduler& sequences() { return sequences_; }

    // Counts for tests and tools.
    size_t updateListSize() const { return lists_[0].size(); }
    size_t pendingDestroyCount() const { return destroyQueue_.size() + componentDestroyQueue_.size(); }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;

    struct DelayedDestroy {
        Handle<SceneObject> object;
        double delay;
        double elapsed;
        uint64_t frame;
    };

    // Lifecycle plumbing used by objects and components.
    void OnComponentAttached(Component* c);
    void RequestCreation(Component* c);
    void RunCreation(std::vector<Component*>& batch);
    void BeginDeferCreation() { ++deferCreation_; }
    void EndDeferCreation();
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void SetComponentEnabled(Component* c, bool value);
    void RefreshActivity(SceneObject& root);
    void NotifyParentChanged(SceneObject& moved);
    void NotifyChildrenChanged(SceneObject* parent);
    void RefreshRunnable(Component* c);
    void RunStartPass();
    void ProcessDelayedDestroys();
    void ProcessDestroyQueue();
    void DestroyNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void MarkDestroyQueued(SceneObject* o);
    void UnloadScene(Scene& scene);
    bool SwitchScene(const std::string& name);
    SceneObject* CloneTree(const SceneObject& src, Transform* parent, const Vec3* pos, const Quat* rot);

    TimeState time_;
    SequenceScheduler sequences_;
    FramePhase phase_ = FramePhase::Idle;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
    std::optional<std::string> pendingLoad_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;

    DispatchList lists_[3] = {
        {0, Component::kUpdateHook}, {1, Component::kAfterUpdateHook}, {2, Component::kPhysicsHook}};
    std::vector<Handle<Component>> startQueue_;
    std::vector<Component*> pendingCreation_;
    int deferCreation_ = 0;
    uint64_t nextCreationSeq_ = 1;

    std::vector<Handle<SceneObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;

    Engine* previous_ = nullptr;
};

template <class T>
T* Engine::FindFirst(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Engine::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](SceneObject& o) {
            o.GetComponents<T>(out);
            return true;
        },
        includeInactive);
    return out;
}

// ---- free helpers for component code ----
inline SceneObject* Instantiate(const ObjectTemplate& t, const Vec3& p, const Quat& r,
                                Transform* parent = nullptr) {
    return Engine::Current().Instantiate(t, p, r, parent);
}
inline SceneObject* Instantiate(const ObjectTemplate& t, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(t, parent);
}
inline void Destroy(SceneObject* o, float delaySeconds = 0.0f) {
    Engine::Current().Destroy(o, delaySeconds);
}
inline void Destroy(SceneObject& o, float delaySeconds = 0.0f) {
    Engine::Current().Destroy(&o, delaySeconds);
}
inline void Destroy(Component* c) {
    Engine::Current().Destroy(c);
}

}  // namespace eng
