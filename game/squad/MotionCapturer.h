// Copies the pose of another hierarchy onto this one: on its first frame each avatar's bones are
// paired by name with the transforms of its other root's hierarchy (the root included) and snapped
// to them; after every frame's updates each pair copies the target's world position and rotation.
// A bone whose name the other hierarchy lacks stays unpaired; a name found several times gives
// several pairs, and the last one wins each frame.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/squad/BonesAvatar.h"
#include "game/squad/MotionCaptureBoneData.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class MotionCapturer final : public eng::Component {
public:
    std::vector<BonesAvatar> avatars;
    std::vector<MotionCaptureBoneData> bones_data;

    MotionCapturer() = default;
    MotionCapturer(const MotionCapturer& o) : eng::Component(o), avatars(o.avatars) {}

    void SetBonesTarget(const std::vector<eng::Handle<eng::Transform>>& my_bones, eng::Transform* other_root);

    static void Describe(eng::TypeInfo<MotionCapturer>& t);

protected:
    void OnFirstFrame() override;
    void OnAfterUpdate() override;
};
