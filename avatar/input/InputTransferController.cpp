/*
 * Links two avatars so that inputs of the same name are copied from one to the other each frame.
 * setOtherAvatar makes and breaks the link. connected_ records whether a link is in force, apart
 * from the OtherAvatar handle, which goes empty on its own when the partner is destroyed. Sender()
 * and Receiver() turn the mode into a direction, so the code that copies and resets needs no mode
 * checks.
 */
#include "avatar/input/InputTransferController.h"

#include "engine/reflect/TypeRegistry.h"

void Describe(eng::EnumInfo<InputTransferController::TransferMode>& e) {
    e.Name("InputTransferController.TransferMode");
    e.Value("Send", InputTransferController::TransferMode::Send);
    e.Value("Receive", InputTransferController::TransferMode::Receive);
}

void InputTransferController::Describe(eng::TypeInfo<InputTransferController>& t) {
    using T = InputTransferController;
    t.Field("OtherAvatar", &T::OtherAvatar);
    t.Field("mode", &T::mode);
    t.Field("thisAvatar", &T::thisAvatar);
    t.Field("ConnectedInputs", &T::ConnectedInputs);
    t.Property("otherAvatar", &T::otherAvatar);
    // For callback wiring: a seat taken hands over the vehicle, a seat left clears it.
    t.Method(
        "SetOtherAvatar", +[](T& c, const eng::Handle<AvatarOverallInput>& a) { c.setOtherAvatar(a.get()); });
    // Goes through the setter, so the receiver is reset and the component disabled; emptying the
    // field alone would not do that at once.
    t.Method(
        "ClearOtherAvatar", +[](T& c) { c.setOtherAvatar(nullptr); });
}

void InputTransferController::OnCreate() {
    thisAvatar = GetComponent<AvatarOverallInput>();
    AvatarOverallInput* given = OtherAvatar.get();
    OtherAvatar = nullptr;
    // Starting from the unlinked state lets setOtherAvatar build the name list for the given
    // partner without first resetting a receiver.
    connected_ = false;
    if (given)
        setOtherAvatar(given);
    else
        setEnabled(false);
}

AvatarOverallInput* InputTransferController::Sender() const {
    return mode == TransferMode::Send ? thisAvatar.get() : OtherAvatar.get();
}

AvatarOverallInput* InputTransferController::Receiver() const {
    return mode == TransferMode::Send ? OtherAvatar.get() : thisAvatar.get();
}

void InputTransferController::ResetReceiver() {
    AvatarOverallInput* receiver = Receiver();
    if (!receiver) return;
    for (const std::string& name : ConnectedInputs)
        if (AvatarOverallInput::VirtualInputComponent* in = receiver->inputs().Find(name)) in->Reset();
}

void InputTransferController::setOtherAvatar(AvatarOverallInput* value) {
    if (connected_ && value == OtherAvatar.get()) return;
    if (!connected_ && !value && !OtherAvatar) return;
    // Must come before the handle changes: Receiver() reads it, and in Send mode would otherwise
    // return the new partner and leave the old one's inputs as last written.
    if (connected_) ResetReceiver();
    OtherAvatar = value;
    AvatarOverallInput* self = thisAvatar.get();
    // An avatar linked to itself counts as not connected, though the handle still stores it.
    connected_ = value != nullptr && value != self;
    setEnabled(connected_);
    if (!connected_) return;
    ConnectedInputs.clear();
    if (!self) return;
    // Only names are compared: with Move and Fire here and Move and Horn on the partner, the list
    // holds just Move.
    for (const auto& [name, record] : self->inputs())
        if (value->inputs().Contains(name)) ConnectedInputs.push_back(name);
}

void InputTransferController::OnUpdate() {
    if (!connected_) return;
    if (!OtherAvatar) {
        // The partner is gone: let go of it as if it had been unset.
        ResetReceiver();
        // In Send mode the receiver was the lost partner, so the reset above finds nothing to do;
        // in Receive mode it clears this avatar's inputs.
        connected_ = false;
        OtherAvatar = nullptr;
        setEnabled(false);
        return;
    }
    AvatarOverallInput* from = Sender();
    AvatarOverallInput* to = Receiver();
    if (!from || !to) return;
    for (const std::string& name : ConnectedInputs) {
        // Looked up again each frame, so a name that either avatar no longer has is skipped.
        AvatarOverallInput::VirtualInputComponent* src = from->inputs().Find(name);
        AvatarOverallInput::VirtualInputComponent* dst = to->inputs().Find(name);
        if (!src || !dst) continue;
        using Type = AvatarOverallInput::VirtualInputComponent::InputType;
        switch (dst->Type) {
            case Type::Button:
                dst->setIsPressed(src->isPressed());
                break;
            case Type::Direction:
                dst->Direction = src->Direction;
                break;
            case Type::Axis:
                dst->Axis = src->Axis;
                break;
        }
    }
}
