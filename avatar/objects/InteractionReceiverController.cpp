/*
 * Tracks which senders are focused on this receiver and reports the two edges of that list: active
 * when the first arrives, inactive when the last leaves. The receiver listens to its own focus
 * events from the first frame on, so invoking OnSenderFocused or OnSenderUnfocused is what updates
 * the list.
 */
#include "avatar/objects/InteractionReceiverController.h"

#include <algorithm>

#include "avatar/objects/InteractionSenderController.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

InteractionReceiverController::InteractionReceiverController() = default;
InteractionReceiverController::InteractionReceiverController(const InteractionReceiverController& other) =
    default;
InteractionReceiverController::~InteractionReceiverController() = default;

void InteractionReceiverController::Describe(eng::TypeInfo<InteractionReceiverController>& t) {
    using R = InteractionReceiverController;
    t.Field("OnSenderFocused", &R::OnSenderFocused);
    t.Field("OnSenderUnfocused", &R::OnSenderUnfocused);
    t.Field("OnInteractionActive", &R::OnInteractionActive);
    t.Field("OnInteractionInactive", &R::OnInteractionInactive);
    t.Field("OnInteractionPerform", &R::OnInteractionPerform);
    t.Field("focusedSenders", &R::focusedSenders);
}

bool InteractionReceiverController::IsFocusedBy(const InteractionSenderController& sender) const {
    return std::any_of(focusedSenders.begin(), focusedSenders.end(),
                       [&](const auto& h) { return h.get() == &sender; });
}

void InteractionReceiverController::OnFirstFrame() {
    OnSenderFocused.listeners.Add(this, &InteractionReceiverController::AddSender);
    OnSenderUnfocused.listeners.Add(this, &InteractionReceiverController::RemoveSender);
}

void InteractionReceiverController::AddSender(InteractionSenderController& sender) {
    // Keeps one entry per sender, which the size test in RemoveSender relies on.
    if (IsFocusedBy(sender)) return;
    // Invoked before the sender is stored, so a listener that calls IsFocusedBy for it still gets
    // false.
    if (focusedSenders.empty()) OnInteractionActive.Invoke();
    focusedSenders.emplace_back(&sender);
}

void InteractionReceiverController::RemoveSender(InteractionSenderController& sender) {
    if (!IsFocusedBy(sender)) return;
    // The sender is known to be listed, so a size of 1 means it is the last. With two senders, the
    // first to leave finds size 2 and raises nothing; the second finds 1. Listeners run before the
    // removal and still see the sender as focused.
    if (focusedSenders.size() == 1) OnInteractionInactive.Invoke();
    std::erase_if(focusedSenders, [&](const auto& h) { return h.get() == &sender; });
}

void InteractionReceiverController::OnDisable() {
    eng::Log::Info("Receiver has been disabled");
    // After this the next sender to focus counts as the first and raises OnInteractionActive
    // again.
    focusedSenders.clear();
}
