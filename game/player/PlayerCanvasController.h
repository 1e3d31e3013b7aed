// Keeps a canvas that rides on the player (an overhead bar) from turning with it: after every frame's
// updates its own world rotation is reset to the identity.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class PlayerCanvasController final : public eng::Component {
public:
    float positionOffset = 5;                     // kept for designers; nothing reads it
    eng::Handle<eng::Transform> playerTransform;  // kept for designers; nothing reads it

    static void Describe(eng::TypeInfo<PlayerCanvasController>& t);

protected:
    void OnAfterUpdate() override;

private:
    void Move();
};
