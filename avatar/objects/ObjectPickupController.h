// Lets an avatar pick this object up: when an interaction is performed on the
// InteractionReceiverController on the same object, this object becomes a child of the sender's
// object, keeping its world pose. Nothing here lets it go again; scenes wire the release (and what
// happens to the object's body while it is carried) through the receiver's events.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class InteractionSenderController;

class ObjectPickupController final : public eng::Component {
public:
    static void Describe(eng::TypeInfo<ObjectPickupController>& t);

protected:
    void OnFirstFrame() override;

private:
    void OnPerform(InteractionSenderController& sender);
};
