// A designer-wired callback list (BoundCallList) that can be locked: while Locked is set, Invoke
// calls nobody; unlocking restores the calls. BaseEvent<> takes no event arguments; BaseEvent<A>,
// <A, B>, <A, B, C> and <A, B, C, D> hand their arguments to operations that take exactly them (or
// call operations with their own static arguments).
//
// Content form: {"Locked": false, "calls": [{"object": "Door", "component": "Animator", ...}]}.
#pragma once

#include "engine/reflect/BoundCallList.h"
#include "engine/reflect/TypeRegistry.h"

template <class... A>
class BaseEvent {
public:
    static_assert(sizeof...(A) <= 4, "BaseEvent takes at most four arguments");

    bool Locked = false;
    eng::BoundCallList<A...> calls;

    void Invoke(const A&... args) const {
        if (!Locked) calls.Invoke(args...);
    }
    size_t size() const { return calls.size(); }

    static void Describe(eng::TypeInfo<BaseEvent>& t) {
        t.Field("Locked", &BaseEvent::Locked);
        t.Field("calls", &BaseEvent::calls);
    }
};
