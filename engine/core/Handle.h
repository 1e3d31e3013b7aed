// Handles: references to scene objects and components that read as absent once the target is gone.
//
// Every handle target owns a slot in one process-wide generation table; destroying the target bumps
// its slot's generation, so every handle to it, including ones held in statics that outlive a scene
// reload, reads as empty from then on. A handle is 16 bytes and checking it is one load and compare.
//
// While an object tree is being copied (see CloneRecorder), every handle constructed records its own
// address, so that handles inside the copy that point into the original tree can be pointed at the
// matching new objects afterwards. Game code therefore holds other objects through handles, never
// through raw pointers it keeps across frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>

namespace eng {

class HandleTarget {
public:
    HandleTarget();
    // A copy is a new identity: it gets a slot of its own.
    HandleTarget(const HandleTarget&);
    HandleTarget& operator=(const HandleTarget&) { return *this; }
    virtual ~HandleTarget();

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const;

protected:
    // Makes every existing handle read as empty now, before the memory goes (destruction in progress).
    void InvalidateHandles();

private:
    uint32_t slot_;
};

namespace detail {
// Generation per slot; read inline by every handle check.
extern uint32_t* g_slotGenerations;

using HandleFixFn = bool (*)(void* handle, const std::unordered_map<const HandleTarget*, HandleTarget*>& map);

class CloneRecorderBase {
public:
    virtual void Record(void* handle, HandleFixFn fix) = 0;
    virtual void Forget(void* handle) = 0;

protected:
    ~CloneRecorderBase() = default;
};
extern CloneRecorderBase* g_cloneRecorder;
}  // namespace detail

// While alive, records every handle constructed; Apply() points recorded handles whose target is a key
// of the map at the mapped target. Only one recorder is active at a time (copies do not nest).
class CloneRecorder final : public detail::CloneRecorderBase {
public:
    CloneRecorder();
    ~CloneRecorder();
    CloneRecorder(const CloneRecorder&) = delete;
    CloneRecorder& operator=(const CloneRecorder&) = delete;

    // Stops recording and retargets. Returns how many handles were pointed at copies.
    size_t Apply(const std::unordered_map<const HandleTarget*, HandleTarget*>& map);

    void Record(void* handle, detail::HandleFixFn fix) override;
    void Forget(void* handle) override;

private:
    std::unordered_map<void*, detail::HandleFixFn> handles_;
    detail::CloneRecorderBase* previous_ = nullptr;
    bool active_ = true;
};

template <class T>
class Handle {
public:
    Handle() { RecordForClone(); }
    Handle(std::nullptr_t) { RecordForClone(); }
    Handle(T* p) {
        Assign(p);
        RecordForClone();
    }
    Handle(T& r) {
        Assign(&r);
        RecordForClone();
    }
    Handle(const Handle& o) : ptr_(o.ptr_), gen_(o.gen_), slot_(o.slot_) { RecordForClone(); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& o) {
        Assign(o.get());
        RecordForClone();
    }
    Handle& operator=(const Handle& o) {  // NOLINT(bugprone-unhandled-self-assignment): plain field copies
        ptr_ = o.ptr_;
        gen_ = o.gen_;
        slot_ = o.slot_;
        return *this;
    }
    Handle& operator=(T* p) {
        Assign(p);
        return *this;
    }
    Handle& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    ~Handle() {
        if (detail::g_cloneRecorder) [[unlikely]]
            detail::g_cloneRecorder->Forget(this);
    }

    // The target, or null once it has been destroyed.
    T* get() const { return ptr_ && detail::g_slotGenerations[slot_] == gen_ ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    void reset() {
        ptr_ = nullptr;
        gen_ = 0;
        slot_ = 0;
    }

    // Two handles are equal when they name the same live target, or are both empty.
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class>
    friend class Handle;

    void Assign(T* p) {
        const HandleTarget* t = p;
        if (t && t->handleSlot() != 0) {
            ptr_ = p;
            slot_ = t->handleSlot();
            gen_ = t->handleGeneration();
        } else {
            ptr_ = nullptr;
            slot_ = 0;
            gen_ = 0;
        }
    }

    void RecordForClone() {
        if (detail::g_cloneRecorder) [[unlikely]]
            detail::g_cloneRecorder->Record(this, &Fix);
    }

    static bool Fix(void* self, const std::unordered_map<const HandleTarget*, HandleTarget*>& map) {
        auto* h = static_cast<Handle*>(self);
        T* current = h->get();
        if (!current) return false;
        auto it = map.find(static_cast<const HandleTarget*>(current));
        if (it == map.end()) return false;
        h->Assign(dynamic_cast<T*>(it->second));
        return true;
    }

    T* ptr_ = nullptr;
    uint32_t gen_ = 0;
    uint32_t slot_ = 0;
};

}  // namespace eng
