// A scene object an avatar can interact with. It counts the senders that focus it (each at most
// once): the first one to arrive raises OnInteractionActive, the last one to leave
// OnInteractionInactive; OnSenderFocused and OnSenderUnfocused are told of every sender's arrival
// and departure, and OnInteractionPerform when a focusing sender presses its interaction button.
//
// The counting is itself a pair of listeners on OnSenderFocused and OnSenderUnfocused, added on the
// first frame. Disabling the receiver forgets every sender without calling OnInteractionInactive and
// writes "Receiver has been disabled" to the debug log.
#pragma once

#include <vector>

#include "avatar/objects/InteractionEvent.h"
#include "engine/core/Handle.h"
#include "engine/reflect/BoundCallList.h"
#include "engine/scene/Component.h"

class InteractionReceiverController final : public eng::Component {
public:
    InteractionEvent OnSenderFocused;
    InteractionEvent OnSenderUnfocused;
    eng::BoundCallList<> OnInteractionActive;
    eng::BoundCallList<> OnInteractionInactive;
    InteractionEvent OnInteractionPerform;
    std::vector<eng::Handle<InteractionSenderController>> focusedSenders;

    InteractionReceiverController();
    InteractionReceiverController(const InteractionReceiverController& other);
    ~InteractionReceiverController() override;

    bool IsFocusedBy(const InteractionSenderController& sender) const;

    static void Describe(eng::TypeInfo<InteractionReceiverController>& t);

protected:
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void AddSender(InteractionSenderController& sender);
    void RemoveSender(InteractionSenderController& sender);
};
