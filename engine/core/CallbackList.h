// Ordered lists of callbacks, parameterless or typed, called synchronously in the order added.
//
// A callback bound to (object, member function) is identified by that pair: adding the same pair
// twice adds it twice, and Remove removes one equal entry (the earliest). A callback bound to a
// handle target (a component or scene object) is skipped once that target is destroyed. Free
// callables are removed through the id Add returns.
//
// During Invoke, callbacks added are not called by that Invoke, and callbacks removed before their
// turn are skipped. Copying a list gives an empty list: listeners belong to the object that
// subscribed, not to copies of the list's owner.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace eng {

using CallbackId = uint64_t;

template <class... Args>
class CallbackList {
public:
    CallbackList() = default;
    CallbackList(const CallbackList&) {}
    CallbackList& operator=(const CallbackList&) { return *this; }
    CallbackList(CallbackList&&) noexcept = default;
    CallbackList& operator=(CallbackList&&) noexcept = default;

    // Binds a member function; `object` may be of a class derived from the method's class.
    template <class O, class T, class R>
    requires std::is_base_of_v<T, O>
    void Add(O* object, R (T::*method)(Args...)) { AddBound(static_cast<T*>(object), method); }
    template <class O, class T, class R>
    requires std::is_base_of_v<T, O>
    void Add(const O* object, R (T::*method)(Args...) const) {
        AddBound(static_cast<const T*>(object), method);
    }

    // Removes the earliest entry bound to the same operation on the same object.
    template <class O, class T, class R>
    requires std::is_base_of_v<T, O>
    bool Remove(O* object, R (T::*method)(Args...)) { return RemoveBound(static_cast<T*>(object), method); }
    template <class O, class T, class R>
    requires std::is_base_of_v<T, O>
    bool Remove(const O* object, R (T::*method)(Args...) const) {
        return RemoveBound(static_cast<const T*>(object), method);
    }

    template <class O, class T, class R>
    requires std::is_base_of_v<T, O>
    bool Contains(O* object, R (T::*method)(Args...)) const {
        return Find(MakeEntry(static_cast<T*>(object), method)) != nullptr;
    }

    // A free callable; the id removes it.
    CallbackId Add(std::function<void(Args...)> fn) {
        Entry e;
        e.id = ++nextId_;
        e.fn = std::move(fn);
        CallbackId id = e.id;
        entries_.push_back(std::move(e));
        return id;
    }

    bool Remove(CallbackId id) {
        for (Entry& e : entries_) {
            if (e.alive && e.id == id) {
                Kill(e);
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) {
        ++invoking_;
        // A deque keeps references stable while callbacks add entries; dead entries are only
        // erased once no Invoke is running, so the running callable is never destroyed under itself.
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (!e.alive) continue;
            if (e.targetSlot != 0 && detail::g_slotGenerations[e.targetSlot] != e.targetGen) {
                Kill(e);  // its object is gone
                continue;
            }
            e.fn(args...);
        }
        if (--invoking_ == 0 && dead_ > 0) Compact();
    }

    // Number of live entries.
    size_t size() const {
        size_t n = 0;
        for (const Entry& e : entries_)
            if (e.alive && (e.targetSlot == 0 || detail::g_slotGenerations[e.targetSlot] == e.targetGen)) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }

    void Clear() {
        for (Entry& e : entries_) Kill(e);
        if (invoking_ == 0) Compact();
    }

private:
    struct Entry {
        std::function<void(Args...)> fn;
        bool alive = true;
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        size_t methodSize = 0;
        CallbackId id = 0;
        uint32_t targetSlot = 0;
        uint32_t targetGen = 0;
    };

    template <class T, class M>
    void AddBound(T* object, M method) {
        Entry e = MakeEntry(object, method);
        e.fn = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        entries_.push_back(std::move(e));
    }

    template <class T, class M>
    bool RemoveBound(T* object, M method) {
        Entry* e = Find(MakeEntry(object, method));
        if (!e) return false;
        Kill(*e);
        return true;
    }

    Entry* Find(const Entry& probe) const {
        for (const Entry& e : entries_)
            if (e.alive && e.id == 0 && e.object == probe.object && e.methodSize == probe.methodSize &&
                std::memcmp(e.method, probe.method, probe.methodSize) == 0)
                return const_cast<Entry*>(&e);
        return nullptr;
    }

    template <class T, class M>
    static Entry MakeEntry(T* object, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "unexpected member function pointer size");
        Entry e;
        e.object = static_cast<const void*>(object);
        std::memcpy(e.method, &method, sizeof(M));
        e.methodSize = sizeof(M);
        if constexpr (std::is_base_of_v<HandleTarget, T>) {
            if (object) {
                const HandleTarget* t = object;
                e.targetSlot = t->handleSlot();
                e.targetGen = t->handleGeneration();
            }
        }
        return e;
    }

    void Kill(Entry& e) {
        if (!e.alive) return;
        e.alive = false;
        ++dead_;
        if (invoking_ == 0) Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        dead_ = 0;
    }

    std::deque<Entry> entries_;
    CallbackId nextId_ = 0;
    int invoking_ = 0;
    size_t dead_ = 0;
};

}  // namespace eng
