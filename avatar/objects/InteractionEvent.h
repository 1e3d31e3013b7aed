// The callback list of interaction events: code listeners and designer-wired calls, both handed the
// sender. Like BaseEvent it can be locked: while Locked is set, Invoke calls nobody. Code listeners
// run first, then the wired calls, each in the order they were added; a copy starts without code
// listeners.
//
// Content form: {"Locked": false, "calls": [{"object": "Seat", "component": "...", "method": "..."}]}.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/reflect/BoundCallList.h"

class InteractionSenderController;

// Special members are defined beside the sender's full type (handles of it need it).
class InteractionEvent {
public:
    InteractionEvent();
    InteractionEvent(const InteractionEvent& other);
    InteractionEvent& operator=(const InteractionEvent& other);
    ~InteractionEvent();

    bool Locked = false;
    eng::CallbackList<InteractionSenderController&> listeners;
    eng::BoundCallList<eng::Handle<InteractionSenderController>> calls;

    void Invoke(InteractionSenderController& sender);
    size_t size() const { return listeners.size() + calls.size(); }

    static void Describe(eng::TypeInfo<InteractionEvent>& t);
};
