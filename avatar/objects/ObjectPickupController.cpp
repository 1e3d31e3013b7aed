/*
 * Subscribes to the interaction receiver on its own object in the first frame, and reparents
 * itself when that receiver reports a performed interaction.
 */
#include "avatar/objects/ObjectPickupController.h"

#include "avatar/objects/InteractionSenderController.h"
#include "engine/reflect/TypeRegistry.h"

void ObjectPickupController::Describe(eng::TypeInfo<ObjectPickupController>& /*t*/) {}

void ObjectPickupController::OnFirstFrame() {
    // Without a receiver at this moment nothing is subscribed, and the lookup is not repeated.
    if (InteractionReceiverController* r = GetComponent<InteractionReceiverController>())
        r->OnInteractionPerform.listeners.Add(this, &ObjectPickupController::OnPerform);
}

void ObjectPickupController::OnPerform(InteractionSenderController& sender) {
    transform().SetParent(&sender.transform(), true);
}
