// Helpers for the object component tests: a registered recorder that designer-wired calls can reach,
// and a way to wire a callback list to it in code.
#pragma once

#include <string>

#include "avatar/AvatarTypes.h"
#include "avatar/objects/CollisionData.h"
#include "engine/reflect/BoundCallList.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace avatar_test {

// Writes one word per call it receives: "Name" or "Name(detail)".
class CallRecorder : public eng::Component {
public:
    std::string calls;
    // Optional: a value read at each call (health during events...).
    std::function<std::string()> probe;

    void Note(const std::string& what) {
        calls += what;
        if (probe) calls += "[" + probe() + "]";
        calls += " ";
    }
    void Ping() { Note("Ping"); }
    void Pong() { Note("Pong"); }
    void Pair(float a, float b) {
        Note("Pair(" + std::to_string(int(a)) + "," + std::to_string(int(b)) + ")");
    }
    void Touch(const CollisionData& d) {
        Note("Touch(" + (d.OtherCollider ? d.OtherCollider->object().name() : std::string("gone")) + ")");
    }
    void Leave(const CollisionData& d) {
        Note("Leave(" + (d.OtherCollider ? d.OtherCollider->object().name() : std::string("gone")) + ")");
    }

    static void Describe(eng::TypeInfo<CallRecorder>& t) {
        t.Method("Ping", &CallRecorder::Ping);
        t.Method("Pong", &CallRecorder::Pong);
        t.Method("Pair", &CallRecorder::Pair);
        t.Method("Touch", &CallRecorder::Touch);
        t.Method("Leave", &CallRecorder::Leave);
    }
};

inline void RegisterTypes() {
    RegisterAvatarTypes();
    eng::TypeRegistry::Global().Add<CallRecorder>();
}

// Adds a call of `method` on `target` (taking the event's own arguments) to `list`.
template <class List>
void Wire(List& list, eng::Component& target, const std::string& method) {
    eng::BoundCall c;
    c.object = &target.object();
    c.component = &target;
    c.onComponent = true;
    c.method = method;
    list.calls.push_back(std::move(c));
}

}  // namespace avatar_test
