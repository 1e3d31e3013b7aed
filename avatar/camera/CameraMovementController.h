// A free-flying camera avatar driven by avatar inputs: a direction input moves it in the horizontal
// plane, two buttons raise and lower it (rise wins when both are held). The movement is shortened to
// length 1 and scaled by Speed, a distance per frame at full input (not scaled by frame time). In
// Local motion it moves along its own axes; in Global motion along its heading laid flat, with world
// up. The avatar is the AvatarOverallInput among its parents, found at the first frame; inputs the
// avatar does not have read as idle.
#pragma once

#include <string>

#include "avatar/input/AvatarOverallInput.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace eng {
template <class E>
class EnumInfo;
}  // namespace eng

class CameraMovementController final : public eng::Component {
public:
    enum class MotionType { Local = 0, Global = 1 };

    std::string HorizontalDirection = "CameraHorizontal";
    std::string RiseButton = "CameraRise";
    std::string DescendButton = "CameraDescend";
    eng::Handle<AvatarOverallInput> input;
    MotionType Motion = MotionType::Local;
    float Speed = 0.1f;

    CameraMovementController() = default;
    CameraMovementController(const CameraMovementController& other)
        : eng::Component(other),
          HorizontalDirection(other.HorizontalDirection),
          RiseButton(other.RiseButton),
          DescendButton(other.DescendButton),
          Motion(other.Motion),
          Speed(other.Speed) {}

    void ToggleMotionType();

    static void Describe(eng::TypeInfo<CameraMovementController>& t);

protected:
    void OnFirstFrame() override;
    void OnAfterUpdate() override;
};

void Describe(eng::EnumInfo<CameraMovementController::MotionType>& e);
