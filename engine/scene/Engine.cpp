/*
 * Drives the frame, the component lifecycle, object creation, copying and destruction, and scene
 * switches. Components pass from creation to enabling, then wait in a start queue, and join the
 * dispatch lists only after their first-frame call. Work that would upset a running pass is
 * postponed: creation calls through a nesting counter, destruction through queues handled late in
 * the frame, and scene loads until the frame's end. User calls may destroy or change nearly
 * anything, so loops that make them mostly walk handles or indices and check the state again
 * before each call.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {

namespace {
Engine* g_current = nullptr;

// Compares execution order only. Ties count as equal, so callers need std::stable_sort; std::sort
// could shuffle components that share an order.
bool CreationOrder(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return false;  // stable sort keeps creation order
}

// Pre-order list of a subtree's objects.
void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    std::vector<Transform*> all;
    root.transform().GetHierarchy(all);
    out.reserve(out.size() + all.size());
    for (Transform* t : all) out.push_back(&t->object());
}
}  // namespace

// Engines nest like a stack: the newest becomes current, and its destructor puts the previous one
// back, so they must be destroyed in reverse order of construction.
Engine::Engine() : previous_(g_current) {
    g_current = this;
    active_.reset(new Scene("Untitled", false));
}

Engine::~Engine() {
    // Tear down as a scene unload does, so destroy calls run and registries clean themselves.
    phase_ = FramePhase::Idle;
    // The engine is still current and the systems still exist here, because destroy calls may use
    // Engine::Current() and UnloadScene notifies each system.
    if (active_) UnloadScene(*active_);
    if (persistent_) UnloadScene(*persistent_);
    systems_.clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) {
        // A programming error: components run only inside an engine.
        Log::Error("No engine exists: create an eng::Engine before using scene objects");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

// Created on first use, so code that reads persistent_ directly has to allow for null.
Scene& Engine::persistentScene() {
    if (!persistent_) persistent_.reset(new Scene("KeepAcrossLoads", true));
    return *persistent_;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Frame(float unscaledDeltaTime) {
    if (inFrame()) {
        Log::Error("Engine::Frame called from inside a frame");
        return;
    }
    TimeState& t = time_;
    // Written as a negated comparison so that NaN, which fails every comparison, becomes zero
    // along with negative values.
    if (!(unscaledDeltaTime >= 0.0f)) unscaledDeltaTime = 0.0f;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDeltaTime;
    // Only deltaTime and time follow timeScale. With a 0.02 s frame and a scale of 0.5, time
    // advances by 0.01 and unscaledTime by 0.02.
    t.deltaTime = unscaledDeltaTime * t.timeScale;
    t.unscaledTime += unscaledDeltaTime;
    t.time += t.deltaTime;
    sequences_.BeginFrame(t.frameCount);

    phase_ = FramePhase::FrameBegin;
    // Walked by index with the size read each time, so a system appended by one of these calls
    // doesn't invalidate the loop.
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnFrameBegin();

    phase_ = FramePhase::FirstFrame;
    RunStartPass();

    phase_ = FramePhase::Physics;
    t.physicsAccumulator += t.deltaTime;
    int steps = 0;
    // Runs as many fixed steps as the accumulated time holds: with a step of 0.02 and 0.05
    // accumulated, two steps run and about 0.01 carries over to the next frame. The small
    // tolerance keeps rounding from delaying a step that is due. A step length of zero or less
    // runs no physics, and so cannot loop forever.
    while (t.physicsAccumulator + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0f) {
        if (steps >= t.maxPhysicsStepsPerFrame) {
            // At the cap, whole overdue steps are dropped and only the fraction is kept, so a slow
            // frame doesn't burden the following ones. With a cap of 3, a step of 0.02 and 0.11
            // accumulated, three steps leave 0.05, which becomes 0.01.
            t.physicsAccumulator = std::fmod(t.physicsAccumulator, static_cast<double>(t.fixedDeltaTime));
            break;
        }
        ++steps;
        t.physicsAccumulator -= t.fixedDeltaTime;
        const float step = t.fixedDeltaTime;  // a step may change the length for later steps
        t.fixedTime += step;
        t.inPhysicsStep = true;
        // List 2 holds physics-step components, list 0 update and list 1 after-update. Within a
        // step, components run first, then the systems simulate, then waiting sequences resume and
        // see the result.
        lists_[2].Run([](Component* c) { c->OnPhysicsStep(); });
        for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnPhysicsSimulate(step);
        sequences_.ResumePhysicsStep(t.frameCount);
        t.inPhysicsStep = false;
    }

    phase_ = FramePhase::Update;
    lists_[0].Run([](Component* c) { c->OnUpdate(); });

    phase_ = FramePhase::Sequences;
    sequences_.ResumeFrameWaits(t.frameCount, t.deltaTime, t.unscaledDeltaTime);

    phase_ = FramePhase::Animate;
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnAnimate(t.deltaTime, t.unscaledDeltaTime);

    phase_ = FramePhase::AfterUpdate;
    lists_[1].Run([](Component* c) { c->OnAfterUpdate(); });

    phase_ = FramePhase::LateFirstFrame;
    // Components enabled since the first pass get their first-frame call before rendering; their
    // first update comes in the next frame.
    RunStartPass();

    phase_ = FramePhase::Render;
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnRender();

    phase_ = FramePhase::EndOfFrame;
    sequences_.ResumeEndOfFrame(t.frameCount);

    phase_ = FramePhase::Destruction;
    // Runs before the queue is processed, so objects whose delay has just ended are destroyed in
    // this same frame.
    ProcessDelayedDestroys();
    ProcessDestroyQueue();

    phase_ = FramePhase::FrameEnd;
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnFrameEnd();

    // Scene switches: a synchronous request of this frame, else an asynchronous one from before.
    std::optional<std::string> load = std::move(pendingLoad_);
    // A moved-from optional still holds a value, so without the reset the next frame would see
    // another request. Clearing it before the switch also keeps a LoadScene call made by the new
    // scene's builder.
    pendingLoad_.reset();
    if (!load) {
        for (auto& a : asyncLoads_) {
            // A request made during frame 7 is served at the end of frame 8 at the earliest. Only
            // one is taken per frame, and none when a synchronous request is present.
            if (!a->done_ && a->requestFrame_ < t.frameCount) {
                load = a->name_;
                break;
            }
        }
    }
    if (load) {
        SwitchScene(*load);
        // One switch completes every waiting request for the same scene name, so the scene isn't
        // loaded again for the others.
        for (auto& a : asyncLoads_)
            if (a->name_ == *load) a->done_ = true;
        std::erase_if(asyncLoads_, [](const auto& a) { return a->done_; });
    }

    // No list is being walked at this point, so Compact can close the holes that removals left
    // during the frame.
    for (auto& l : lists_) l.Compact();
    active_->CompactRoots();
    if (persistent_) persistent_->CompactRoots();
    phase_ = FramePhase::Idle;
}

// Gives queued components their first-frame call in rounds. Each round swaps the queue out, so
// components enabled by these calls land in a fresh queue and are handled by the next round,
// sorted among themselves.
void Engine::RunStartPass() {
    // Components enabled by a first-frame call are started in the same pass.
    for (int round = 0; !startQueue_.empty(); ++round) {
        std::vector<Handle<Component>> batch;
        batch.swap(startQueue_);
        std::erase_if(batch, [](const Handle<Component>& h) { return !h; });
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Handle<Component>& a, const Handle<Component>& b) {
                             return CreationOrder(a.get(), b.get());
                         });
        for (const Handle<Component>& h : batch) {
            Component* c = h.get();
            if (!c) continue;
            // Cleared even if the component is skipped below. One that was disabled before its
            // turn can then be queued again by EnableComponent.
            c->startQueued_ = false;
            if (c->started_ || !c->activeAndEnabled_ || c->isBeingDestroyed()) continue;
            c->started_ = true;
            c->OnFirstFrame();
            // Joining the lists only now ensures that no update or physics call comes before the
            // first-frame call. Add itself leaves out lists whose hook the component lacks.
            for (auto& l : lists_) l.Add(c);
            RefreshRunnable(c);
        }
        if (round > 1000) {
            Log::Error("First-frame calls keep enabling new components; the rest start next frame");
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::RefreshRunnable(Component* c) {
    // Run reads this one cached flag in place of all these conditions, so code that changes any of
    // them must call this again or clear runnable_ itself.
    c->runnable_ = c->started_ && c->activeAndEnabled_ && !c->destroyQueued_ && !c->destroyed_ &&
                   !c->object_->destroyQueued_;
}

void Engine::OnComponentAttached(Component* c) {
    c->creationSeq_ = nextCreationSeq_++;
    SceneObject* o = c->object_;
    if (o->activeInHierarchy_ && !o->destroying_) RequestCreation(c);
}

// Outside a deferral the creation call runs at once, before the attaching code continues. Inside
// one, the component waits for the outermost EndDeferCreation.
void Engine::RequestCreation(Component* c) {
    if (deferCreation_ > 0) {
        pendingCreation_.push_back(c);
        return;
    }
    std::vector<Component*> batch{c};
    RunCreation(batch);
}

void Engine::EndDeferCreation() {
    // Only the outermost call runs the batch. When a scene builder instantiates a template, the
    // counter goes 1, 2, 1, and the copies wait until the builder has finished and it reaches 0.
    if (--deferCreation_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(pendingCreation_);
    RunCreation(batch);
}

// Makes creation and enable calls in execution order. Each component is enabled straight after its
// own creation call, so an early one can receive OnEnable before a later one receives OnCreate.
// Components of inactive objects are skipped; RefreshActivity submits them again on activation.
void Engine::RunCreation(std::vector<Component*>& batch) {
    std::stable_sort(batch.begin(), batch.end(), CreationOrder);
    // Handles guard against components destroyed by an earlier creation call of the same batch.
    std::vector<Handle<Component>> handles(batch.begin(), batch.end());
    for (const Handle<Component>& h : handles) {
        Component* c = h.get();
        if (!c || c->destroyed_) continue;
        SceneObject* o = c->object_;
        if (!o->activeInHierarchy_ || o->destroying_) continue;
        if (!c->created_) {
            c->created_ = true;
            c->OnCreate();
        }
        // The state is read again because OnCreate may have deactivated the object, disabled the
        // component or asked for its destruction.
        if (o->activeInHierarchy_ && c->enabled_ && !c->activeAndEnabled_ && !c->isBeingDestroyed())
            EnableComponent(c);
    }
}

// All flags are set before OnEnable, so a call that disables the component again from there finds
// a consistent state. A component that has already started isn't queued again; it only becomes
// runnable.
void Engine::EnableComponent(Component* c) {
    c->activeAndEnabled_ = true;
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
    RefreshRunnable(c);
    c->OnEnable();
}

// The component keeps its place in the dispatch lists, where Run skips it while runnable_ is
// false. Enabling it again therefore doesn't change its order.
void Engine::DisableComponent(Component* c) {
    c->activeAndEnabled_ = false;
    RefreshRunnable(c);
    c->OnDisable();
}

void Engine::SetComponentEnabled(Component* c, bool value) {
    SceneObject* o = c->object_;
    // On an inactive object there is nothing to call now. RunCreation reads enabled_ once the
    // object becomes active.
    if (!o->activeInHierarchy_ || o->destroying_ || c->destroyed_) return;
    if (value) {
        if (!c->created_) return;  // its creation call comes with the batch that holds it
        if (!c->activeAndEnabled_ && !c->isBeingDestroyed()) EnableComponent(c);
    } else if (c->activeAndEnabled_) {
        DisableComponent(c);
    }
}

// Recomputes the effective active state of a subtree after a change at its root, then makes the
// matching calls. An object is active when its own flag is set and its parent, if it has one, is
// active.
void Engine::RefreshActivity(SceneObject& root) {
    const Transform* parent = root.transform_.parent_;
    bool now = root.activeSelf_ && (parent ? parent->object_->activeInHierarchy_ : true);
    if (now == root.activeInHierarchy_) return;

    // Flags first, for the whole subtree; then the calls, each checking the state it needs.
    std::vector<SceneObject*> changed;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        const Transform* p = o->transform_.parent_;
        bool state = o->activeSelf_ && (p ? p->object_->activeInHierarchy_ : true);
        // An unchanged object ends the descent, since nothing below it can change either. A child
        // switched off by its own flag stays inactive when its parent turns on, and its subtree is
        // left alone.
        if (state == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = state;
        changed.push_back(o);
        const auto& kids = o->transform_.children_;
        // Pushed in reverse so that the stack yields the first child first, giving
        // parent-before-child order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }

    if (now) {
        std::vector<Component*> batch;
        for (SceneObject* o : changed)
            for (auto& c : o->components_) batch.push_back(c.get());
        if (deferCreation_ > 0) {
            pendingCreation_.insert(pendingCreation_.end(), batch.begin(), batch.end());
        } else {
            RunCreation(batch);
        }
    } else {
        std::vector<Handle<Component>> comps;
        for (SceneObject* o : changed)
            for (auto& c : o->components_) comps.emplace_back(c.get());
        for (const Handle<Component>& h : comps) {
            Component* c = h.get();
            if (!c) continue;
            c->StopAllSequences();
            // Activity is checked again because an earlier OnDisable in this loop may have
            // reactivated the object.
            if (c->activeAndEnabled_ && !c->object_->activeInHierarchy_) DisableComponent(c);
        }
    }
}

// Reaches the whole moved subtree, not just its root. The components are gathered before the first
// call, so changes made by a listener don't disturb the walk.
void Engine::NotifyParentChanged(SceneObject& moved) {
    std::vector<SceneObject*> objs;
    CollectSubtree(moved, objs);
    std::vector<Handle<Component>> comps;
    for (SceneObject* o : objs)
        for (auto& c : o->components_) comps.emplace_back(c.get());
    for (const Handle<Component>& h : comps)
        if (Component* c = h.get(); c && c->activeAndEnabled_ && !c->isBeingDestroyed()) c->OnParentChanged();
}

void Engine::NotifyChildrenChanged(SceneObject* parent) {
    // Root objects have no parent, so callers may pass null.
    if (!parent || parent->destroying_) return;
    std::vector<Handle<Component>> comps;
    for (auto& c : parent->components_) comps.emplace_back(c.get());
    for (const Handle<Component>& h : comps)
        if (Component* c = h.get(); c && c->activeAndEnabled_ && !c->isBeingDestroyed())
            c->OnChildrenChanged();
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    if (parent && parent->object_->prototype_) {
        Log::Error("CreateObject: '" + parent->object_->name() + "' belongs to an object template");
        parent = nullptr;
    }
    auto* o = new SceneObject(std::move(name), parent ? parent->object_->scene_ : active_.get(), false);
    o->transform_.AttachTo(parent, -1);
    o->activeInHierarchy_ = parent ? parent->object_->activeInHierarchy_ : true;
    if (parent) NotifyChildrenChanged(parent->object_);
    return *o;
}

SceneObject* Engine::Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    return CloneTree(tmpl.root(), parent, nullptr, nullptr);
}

SceneObject* Engine::Instantiate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    return CloneTree(tmpl.root(), parent, &position, &rotation);
}

SceneObject* Engine::Instantiate(const SceneObject& original, Transform* parent) {
    return CloneTree(original, parent, nullptr, nullptr);
}

SceneObject* Engine::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    return CloneTree(original, parent, &position, &rotation);
}

// Copies a subtree in three passes, with creation calls held back until the end, so that OnCreate
// sees the complete copy with its handles already redirected. Returns null if the source is being
// destroyed or the parent can't take children; a template is accepted as source but not as parent.
SceneObject* Engine::CloneTree(const SceneObject& src, Transform* parent, const Vec3* pos, const Quat* rot) {
    if (src.destroying_) {
        Log::Error("Instantiate: '" + src.name() + "' is being destroyed");
        return nullptr;
    }
    if (parent && (parent->object_->prototype_ || parent->object_->destroying_)) {
        Log::Error("Instantiate: cannot place a copy of '" + src.name() + "' under '" +
                   parent->object_->name() + "'");
        return nullptr;
    }
    BeginDeferCreation();

    // 1. The objects, with their designer state and local poses.
    std::unordered_map<const HandleTarget*, HandleTarget*> map;
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    Scene* scene = parent ? parent->object_->scene_ : active_.get();
    // The lambda receives itself as an argument because it cannot name itself to recurse. It
    // records each object and transform in the map used for redirecting handles.
    auto cloneNode = [&](auto& self, const SceneObject& s, SceneObject* newParent) -> SceneObject* {
        auto* n = new SceneObject(s.name_, scene, false);
        n->tag_ = s.tag_;
        n->layer_ = s.layer_;
        n->activeSelf_ = s.activeSelf_;
        n->transform_.localPosition_ = s.transform_.localPosition_;
        n->transform_.localRotation_ = s.transform_.localRotation_;
        n->transform_.localScale_ = s.transform_.localScale_;
        if (newParent) n->transform_.AttachTo(&newParent->transform_, -1);
        map[&s] = n;
        map[&s.transform_] = &n->transform_;
        pairs.emplace_back(&s, n);
        for (const Transform* child : s.transform_.children_) self(self, child->object(), n);
        return n;
    };
    // The new root stays unattached until the source has been walked completely. Otherwise,
    // copying an object beneath itself would let the walk reach its own copy.
    SceneObject* root = cloneNode(cloneNode, src, nullptr);

    // 2. Placement.
    root->transform_.AttachTo(parent, -1);
    if (pos && rot) root->transform_.SetPositionAndRotation(*pos, *rot);
    // The pairs are in parent-before-child order, so a parent's state is final when its children
    // read it.
    for (auto& [s, n] : pairs) {
        const Transform* p = n->transform_.parent_;
        n->activeInHierarchy_ = n->activeSelf_ && (p ? p->object_->activeInHierarchy_ : true);
    }

    // 3. Components, copied with their designer values; then handles into the source tree are
    //    pointed at the copies.
    {
        CloneRecorder recorder;
        std::vector<std::pair<Component*, SceneObject*>> copies;
        for (auto& [s, n] : pairs) {
            for (const auto& c : s->components_) {
                // A component without a copy function is left out with an error, while the rest of
                // the object is still copied.
                if (!c->clone_) {
                    Log::Error("Instantiate: a component of '" + s->name() + "' cannot be copied");
                    continue;
                }
                std::unique_ptr<Component> copy = c->clone_(*c);
                map[c.get()] = copy.get();
                n->AttachComponent(std::move(copy), c->executionOrder_, c->clone_, c->contactHooks_);
            }
        }
        // Must wait until every component is in the map, since a handle may point to one that was
        // copied later than its holder.
        recorder.Apply(map);
    }

    if (parent) NotifyChildrenChanged(parent->object_);
    EndDeferCreation();
    return root;
}

// The objects live on until the destruction phase but stop running now. OnDisable isn't called
// here; DestroyNow does that. Marking the children too makes a later Destroy call on one of them
// do nothing.
void Engine::MarkDestroyQueued(SceneObject* o) {
    std::vector<SceneObject*> objs;
    CollectSubtree(*o, objs);
    for (SceneObject* x : objs) {
        x->destroyQueued_ = true;
        for (auto& c : x->components_) {
            c->runnable_ = false;
            c->StopAllSequences();
        }
    }
}

void Engine::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->destroyQueued_ || object->destroying_) return;
    if (object->prototype_) {
        Log::Error("Destroy: '" + object->name() + "' belongs to an object template");
        return;
    }
    if (delaySeconds > 0.0f) {
        // The object stays fully active during the delay, and only a handle is kept, so it may be
        // destroyed earlier by other means.
        delayedDestroys_.push_back({Handle<SceneObject>(object), delaySeconds, 0.0, time_.frameCount});
        return;
    }
    MarkDestroyQueued(object);
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyQueued_ || component->destroyed_) return;
    if (component->object_->prototype_) {
        Log::Error("Destroy: a component of '" + component->name() + "' belongs to an object template");
        return;
    }
    component->destroyQueued_ = true;
    component->runnable_ = false;
    component->StopAllSequences();
    componentDestroyQueue_.emplace_back(component);
}

void Engine::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    // During a frame the caller may itself be running inside the object. During a deferral,
    // pendingCreation_ holds raw component pointers that an immediate delete would leave dangling.
    if (inFrame() || deferCreation_ > 0) {
        Destroy(object);
        return;
    }
    DestroyNow(object);
    // Also handles destructions that the object's own disable and destroy calls requested.
    ProcessDestroyQueue();
}

void Engine::ProcessDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    const double dt = time_.deltaTime;
    std::vector<SceneObject*> due;
    std::erase_if(delayedDestroys_, [&](DelayedDestroy& d) {
        SceneObject* o = d.object.get();
        if (!o) return true;
        // The frame of the request doesn't count. With a delay of 0.05 and frames of 0.02, a
        // request in frame 10 reaches 0.06 and is due in frame 13. The time is scaled, so a
        // timeScale of zero stops the countdown.
        if (d.frame < time_.frameCount) d.elapsed += dt;
        if (d.elapsed + 1e-6 >= d.delay) {
            due.push_back(o);
            return true;
        }
        return false;
    });
    for (SceneObject* o : due) Destroy(o);
}

// Works in rounds, because destroy calls may queue further destructions. Objects go first; handles
// to components that were deleted with them are then empty and get skipped.
void Engine::ProcessDestroyQueue() {
    for (int round = 0; !destroyQueue_.empty() || !componentDestroyQueue_.empty(); ++round) {
        std::vector<Handle<SceneObject>> objs;
        objs.swap(destroyQueue_);
        for (const auto& h : objs)
            if (SceneObject* o = h.get()) DestroyNow(o);
        std::vector<Handle<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (const auto& h : comps)
            if (Component* c = h.get()) DestroyComponentNow(c);
        if (round > 1000) {
            Log::Error("Destroy calls keep destroying more objects; the rest go next frame");
            break;
        }
    }
}

void Engine::DestroyNow(SceneObject* o) {
    if (o->destroying_) return;
    std::vector<SceneObject*> objs;
    CollectSubtree(*o, objs);
    // The entire subtree is marked before any call is made, so a listener can no longer enable its
    // components or instantiate from it.
    for (SceneObject* x : objs) {
        x->destroying_ = true;
        x->destroyQueued_ = true;
    }
    // Disable calls for the whole subtree, then destroy calls, parents before children.
    for (SceneObject* x : objs) {
        // Indexed because OnDisable may attach a component and reallocate the vector, which would
        // invalidate iterators.
        for (size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            c->runnable_ = false;
            c->StopAllSequences();
            if (c->activeAndEnabled_) DisableComponent(c);
        }
    }
    // No sequence can start from here on: the objects count as being destroyed.
    for (SceneObject* x : objs) {
        for (size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            // A component that never had its creation call gets no destroy call. The flag is set
            // first, so the call cannot be repeated.
            if (c->created_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroyed();
            }
        }
    }
    // The lists hold raw pointers, so each component must leave them before the delete.
    for (SceneObject* x : objs)
        for (auto& c : x->components_)
            for (auto& l : lists_) l.Remove(c.get());
    // Read before detaching and deleting, while the link still exists. The parent is told last,
    // when the object is already gone.
    SceneObject* parent = o->transform_.parent_ ? o->transform_.parent_->object_ : nullptr;
    o->transform_.Detach();
    delete o;
    NotifyChildrenChanged(parent);
}

void Engine::DestroyComponentNow(Component* c) {
    SceneObject* o = c->object_;
    // When the whole object is being destroyed, DestroyNow takes care of its components.
    if (o->destroying_ || c->destroyed_) return;
    c->runnable_ = false;
    c->StopAllSequences();
    if (c->activeAndEnabled_) DisableComponent(c);
    if (c->created_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroyed();
    }
    for (auto& l : lists_) l.Remove(c);
    // Searched only after the calls above, which may have changed the vector. Erasing the entry
    // frees the component, so c must not be used afterwards.
    auto it = std::find_if(o->components_.begin(), o->components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != o->components_.end()) o->components_.erase(it);
}

// Moves a root object and its subtree into the persistent scene, which SwitchScene doesn't unload.
// Calling it again on the same object does nothing.
void Engine::KeepAcrossLoads(SceneObject& object) {
    if (object.prototype_) return;
    if (object.transform_.parent_) {
        Log::Error("KeepAcrossLoads: '" + object.name() + "' is not a root object");
        return;
    }
    Scene& p = persistentScene();
    if (object.scene_ == &p) return;
    object.transform_.Detach();
    std::vector<SceneObject*> objs;
    CollectSubtree(object, objs);
    for (SceneObject* x : objs) x->scene_ = &p;
    p.AddRoot(&object);
}

// ---------------------------------------------------------------------------------------------
// Finding

void Engine::ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const {
    std::vector<Transform*> stack;
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        for (SceneObject* root : s->roots_) {
            // Root lists can contain null holes until CompactRoots runs.
            if (!root) continue;
            stack.clear();
            stack.push_back(&root->transform_);
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                SceneObject& o = *t->object_;
                // Skips the subtree too: nothing beneath an inactive object is active.
                if (!includeInactive && !o.activeInHierarchy_) continue;
                if (o.destroying_) continue;
                if (!visit(o)) return;
                for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
            }
        }
    }
}

SceneObject* Engine::FindByName(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            if (o.name() == name) found = &o;
            return found == nullptr;
        },
        includeInactive);
    return found;
}

// Splits off the first name to choose a root: "/Level/Door/Handle" gives "Level" and the rest
// "Door/Handle". If that root lacks the rest, other roots with the same name are tried. Inactive
// roots match too.
SceneObject* Engine::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        for (SceneObject* root : s->roots_) {
            if (!root || root->destroying_ || root->name() != first) continue;
            if (rest.empty()) return root;
            if (Transform* t = root->transform_.Find(rest)) return t->object_;
        }
    }
    return nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (o.CompareTag(tag)) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    ForEachObject([&](SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
    });
    return out;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return sceneBuilders_.count(std::string(name)) > 0;
}

// Only records the request; the switch happens at the end of the current or next frame. A later
// request replaces an earlier one that is still waiting.
bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    pendingLoad_ = std::string(name);
    return true;
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name_ = std::string(name);
    op->requestFrame_ = time_.frameCount;
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        // Marked done at once, so code polling an unknown scene doesn't wait forever. The returned
        // pointer is never null.
        op->done_ = true;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    if (inFrame() || deferCreation_ > 0) {
        // Here true means only that the request was accepted; the old scene remains until the
        // frame ends.
        pendingLoad_ = std::string(name);
        return true;
    }
    return SwitchScene(std::string(name));
}

void Engine::UnloadScene(Scene& scene) {
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnSceneUnloading(scene);
    // Objects that destroy calls create in this scene are destroyed too.
    for (int round = 0; round < 100 && scene.rootCount() > 0; ++round) {
        for (SceneObject* root : scene.rootObjects())
            if (!root->destroying_) DestroyNow(root);
        // Each round also carries out destructions queued by the calls just made, before the roots
        // are counted again.
        ProcessDestroyQueue();
    }
    scene.CompactRoots();
    scene.loaded_ = false;
    for (auto& l : lists_) l.Compact();
}

bool Engine::SwitchScene(const std::string& name) {
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) return false;
    SceneBuilder builder = it->second;  // a builder may register scenes
    // active_ still points to the old scene, so roots created by destroy calls land there and are
    // destroyed by the later rounds.
    UnloadScene(*active_);
    // Delayed destructions of the old scene's objects are gone with them.
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
    active_.reset(new Scene(name, false));
    time_.sceneLoadTime = time_.time;
    // Deferring turns everything the builder makes into one batch, so creation calls follow
    // execution order across the whole scene and can find any of its objects.
    BeginDeferCreation();
    builder(*active_);
    EndDeferCreation();
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnSceneLoaded(*active_);
    return true;
}

}  // namespace eng
