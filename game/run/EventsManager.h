// The scene's signal hub: each EventSignal maps to an ordered list of parameterless callbacks, so a
// part of the game can announce a signal without knowing who listens (the player announces that it is
// about to be hit; the shield perk listens).
//
// A callback bound to (object, operation) equals another bound to the same pair; a list holds each
// callback once. Sending walks the list by index and re-reads its length at every step: a callback
// added during a send is called in that send, and one removed during a send moves the later ones down,
// so the one right after it is skipped in that send. Callers test Instance before use.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/run/EventSignal.h"

namespace eng {
template <class T>
class TypeInfo;
}

class EventsManager final : public eng::Component {
public:
    // A parameterless callback bound to an object, compared by (object, operation).
    class Slot {
    public:
        Slot() = default;
        template <class T>
        Slot(T* object, void (T::*method)()) : object_(object) {
            static_assert(sizeof(method) <= sizeof(method_));
            std::memcpy(method_, &method, sizeof(method));
            call_ = [object, method] { (object->*method)(); };
            if constexpr (std::is_base_of_v<eng::HandleTarget, T>) {
                guard_ = eng::Handle<eng::HandleTarget>(object);
                guardSet_ = true;
            }
        }
        bool empty() const { return !call_; }
        // A callback whose component or object was destroyed without unregistering is skipped.
        void operator()() const {
            if (guarded() && !guard_) return;
            call_();
        }
        bool operator==(const Slot& o) const {
            return object_ == o.object_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0 &&
                   empty() == o.empty();
        }

    private:
        const void* object_ = nullptr;
        unsigned char method_[2 * sizeof(void*)] = {};
        bool guarded() const { return guardSet_; }
        std::function<void()> call_;
        eng::Handle<eng::HandleTarget> guard_;
        bool guardSet_ = false;
    };

    static inline eng::Handle<EventsManager> Instance;

    void Add_SLOT(EventSignal signal, const Slot& slot);
    void Send_SIGNAL(EventSignal signal);
    void Remove_SLOT(EventSignal signal, const Slot& slot);

    // Registered callbacks for a signal (0 when it has no list).
    size_t slotCount(EventSignal signal) const;

    static void Describe(eng::TypeInfo<EventsManager>& t);

protected:
    void OnCreate() override;

private:
    std::map<EventSignal, std::vector<Slot>> slots;
};
