// An object that can be sent somewhere at once: back to the world pose it had at creation
// (InitialPosition), to the teleport marker it touched last (ActiveTeleport: the object of a
// collider with an ObjectTeleportController whose trigger it entered), or to one of `Teleports`
// chosen at random (Random). Without a marker touched yet, or with an empty `Teleports`, it goes to
// its initial pose. A RigidbodyInterpolationPhysics on the object is reset so that the jump is not
// smeared; OnTeleport is told afterwards.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/reflect/BoundCallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class E>
class EnumInfo;
}  // namespace eng

class ObjectTeleportableController final : public eng::Component {
public:
    enum class TeleportMode { InitialPosition = 0, ActiveTeleport = 1, Random = 2 };

    TeleportMode Mode = TeleportMode::InitialPosition;
    std::vector<eng::Handle<eng::SceneObject>> Teleports;
    eng::Handle<eng::SceneObject> activeTeleport;
    eng::BoundCallList<> OnTeleport;
    eng::Vec3 InitialPosition;
    eng::Quat InitialRotation;

    void Teleport();

    static void Describe(eng::TypeInfo<ObjectTeleportableController>& t);

protected:
    void OnCreate() override;
    void OnTriggerEnter(eng::Collider& other) override;
};

void Describe(eng::EnumInfo<ObjectTeleportableController::TeleportMode>& e);
