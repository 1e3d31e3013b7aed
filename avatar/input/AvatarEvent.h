// An event of the toolkit's components that both code and content files subscribe to.
//
// Code adds callbacks to `listeners` (through Add, as with any CallbackList: a copy of the event
// starts without them); content files wire `calls`, the designer data that a template copy keeps
// with its targets pointed at the copies. Invoke runs the code callbacks first, then the wired calls,
// each in the order they were added. The registry sees the event as a callback list, so a content file
// writes it as one: "OnPress": [{"object": "Door", "component": "Animator", "method": "SetBool", ...}].
#pragma once

#include <functional>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/CallbackList.h"
#include "engine/reflect/BoundCallList.h"
#include "engine/reflect/TypeRegistry.h"

template <class... A>
class AvatarEvent {
public:
    eng::CallbackList<A...> listeners;
    eng::BoundCallList<A...> calls;

    template <class O, class T, class R>
    requires std::is_base_of_v<T, O>
    void Add(O* object, R (T::*method)(A...)) { listeners.Add(object, method); }
    eng::CallbackId Add(std::function<void(A...)> fn) { return listeners.Add(std::move(fn)); }

    template <class O, class T, class R>
    requires std::is_base_of_v<T, O>
    bool Remove(O* object, R (T::*method)(A...)) { return listeners.Remove(object, method); }
    bool Remove(eng::CallbackId id) { return listeners.Remove(id); }

    void Invoke(const A&... args) {
        listeners.Invoke(args...);
        calls.Invoke(args...);
    }

    // Live code callbacks plus wired calls.
    size_t size() const { return listeners.size() + calls.size(); }
};

namespace eng {

template <class... A>
struct TypeMaker<AvatarEvent<A...>> {
    using T = AvatarEvent<A...>;
    static const TypeDesc* Get() {
        static const TypeDesc* desc = nullptr;
        if (desc) return desc;
        TypeRegistry& reg = TypeRegistry::Global();
        if (const TypeDesc* known = reg.Find(std::type_index(typeid(T)))) return desc = known;
        std::unique_ptr<TypeDesc> d = detail::MakeCallListDesc(typeid(T), &Fill);
        desc = d.get();
        reg.Adopt(std::move(d));
        return desc;
    }

private:
    static void Fill(TypeOps& ops) {
        detail::FillValueOps<T>(ops);
        ops.callList = [](void* p) -> BoundCallListBase* { return &static_cast<T*>(p)->calls; };
    }
};

}  // namespace eng
