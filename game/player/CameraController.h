// The follow camera: after every frame's updates it moves the camera rig's root (followPoint) to the
// player's position, so the camera under it keeps its designer offset and angle. Position only, no
// smoothing. It registers itself with the run manager on its first frame; the player's death
// switches it off, and the view then stays where the player fell.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class CameraController : public eng::Component {
public:
    eng::Handle<eng::Transform> followPoint;
    eng::Handle<eng::Transform> targetTransform;

    static void Describe(eng::TypeInfo<CameraController>& t);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnAfterUpdate() override;
};
