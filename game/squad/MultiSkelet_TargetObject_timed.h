// Hands a split-body character its look object on a timer: StartDelay seconds after its first
// frame, and again every Cooldown seconds, the character's LookObject becomes Target.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/squad/MultiSkeletalController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class MultiSkelet_TargetObject_timed final : public eng::Component {
public:
    eng::Handle<eng::SceneObject> Target;
    eng::Handle<MultiSkeletalController> Multiskelet;
    float StartDelay = 0;
    float Cooldown = 0;

    MultiSkelet_TargetObject_timed() = default;
    MultiSkelet_TargetObject_timed(const MultiSkelet_TargetObject_timed&) = default;

    static void Describe(eng::TypeInfo<MultiSkelet_TargetObject_timed>& t);

protected:
    void OnFirstFrame() override { _cd = StartDelay; }
    void OnUpdate() override;

private:
    float _cd = 0;
};
