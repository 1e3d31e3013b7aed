// The enabled components of one kind (cameras, renderers, animators, particle systems), in the order
// they were enabled, so that engine systems and the renderer walk them without searching the scene.
//
// A component adds itself in OnEnable and removes itself in OnDisable and in its destructor (through
// its Slot, which copies as empty so that template copies start unlisted). Entries remember the
// engine that was current when they were added; Walk visits only the current engine's entries.
// Removal swaps the last entry into the gap, so the order is the enable order until a removal.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Engine.h"

namespace eng {

template <class T>
class EnabledList {
public:
    class Slot {
    public:
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
        ~Slot() = default;
        bool listed() const { return index_ != UINT32_MAX; }

    private:
        friend class EnabledList;
        uint32_t index_ = UINT32_MAX;
    };

    static void Add(T* item, Slot& slot) {
        if (slot.listed()) return;
        auto& l = Entries();
        slot.index_ = static_cast<uint32_t>(l.size());
        l.push_back({item, &slot, Engine::CurrentOrNull()});
    }
    static void Remove(Slot& slot) {
        if (!slot.listed()) return;
        auto& l = Entries();
        uint32_t i = slot.index_;
        l[i] = l.back();
        l[i].slot->index_ = i;
        l.pop_back();
        slot.index_ = UINT32_MAX;
    }

    // The current engine's listed items, copied into `out` (so that visiting code may enable and
    // disable items of this kind while it walks the copy).
    static void Snapshot(std::vector<T*>& out) {
        out.clear();
        Engine* e = Engine::CurrentOrNull();
        for (const Entry& en : Entries())
            if (en.engine == e) out.push_back(en.item);
    }
    template <class Fn>
    static void Walk(Fn&& fn) {
        Engine* e = Engine::CurrentOrNull();
        for (const Entry& en : Entries())
            if (en.engine == e) fn(*en.item);
    }
    static size_t Count() {
        size_t n = 0;
        Walk([&](T&) { ++n; });
        return n;
    }

private:
    struct Entry {
        T* item;
        Slot* slot;
        Engine* engine;
    };
    // Never destroyed, so that components outliving static destruction (an engine held in a
    // static) can still take themselves off the list.
    static std::vector<Entry>& Entries() {
        static auto* entries = new std::vector<Entry>();
        return *entries;
    }
};

}  // namespace eng
