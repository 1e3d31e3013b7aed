// Forwards virtual inputs between this avatar and a partner, for example from a character to the
// vehicle it sits in. In Send mode this avatar's values go to the partner, in Receive mode the
// partner's come here; only the inputs both avatars define (ConnectedInputs, in this avatar's order)
// are forwarded, every frame, by the receiving input's type (a button through its pressed state, so
// its events fire on changes).
//
// The partner is changed through otherAvatar (callback wiring sets it when a seat is taken or left).
// A change first resets what the old partnership wrote on the receiving side (axis 0, direction
// (0, 0), released), then the component is enabled exactly while the partner exists and is not this
// avatar. A partner given in the content file is connected at creation. A partner destroyed while
// connected is treated as unset: the receiving side is reset (when it still exists) and the component
// disables itself.
#pragma once

#include <string>
#include <vector>

#include "avatar/input/AvatarOverallInput.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

class InputTransferController final : public eng::Component {
public:
    enum class TransferMode { Send = 0, Receive = 1 };

    eng::Handle<AvatarOverallInput> OtherAvatar;
    TransferMode mode = TransferMode::Send;
    eng::Handle<AvatarOverallInput> thisAvatar;
    std::vector<std::string> ConnectedInputs;

    AvatarOverallInput* otherAvatar() const { return OtherAvatar.get(); }
    void setOtherAvatar(AvatarOverallInput* value);

    static void Describe(eng::TypeInfo<InputTransferController>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    AvatarOverallInput* Sender() const;
    AvatarOverallInput* Receiver() const;
    void ResetReceiver();

    bool connected_ = false;
};

void Describe(eng::EnumInfo<InputTransferController::TransferMode>& e);
