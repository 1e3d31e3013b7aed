/*
 * Passes one interaction to two lists behind a single lock, giving code listeners a reference to
 * the sender and wired calls a handle.
 */
#include "avatar/objects/InteractionEvent.h"

#include "avatar/objects/InteractionSenderController.h"
#include "engine/reflect/TypeRegistry.h"

InteractionEvent::InteractionEvent() = default;
InteractionEvent::InteractionEvent(const InteractionEvent& other) = default;
InteractionEvent& InteractionEvent::operator=(const InteractionEvent& other) = default;
InteractionEvent::~InteractionEvent() = default;

void InteractionEvent::Describe(eng::TypeInfo<InteractionEvent>& t) {
    t.Field("Locked", &InteractionEvent::Locked);
    t.Field("calls", &InteractionEvent::calls);
}

void InteractionEvent::Invoke(InteractionSenderController& sender) {
    // The lock is read once, so a listener that sets Locked stops later invocations but not the
    // wired calls of this one.
    if (Locked) return;
    listeners.Invoke(sender);
    calls.Invoke(eng::Handle<InteractionSenderController>(&sender));
}
