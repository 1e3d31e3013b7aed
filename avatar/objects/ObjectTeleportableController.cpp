/*
 * Moves an object in one step to a pose picked by Mode. The creation pose is captured first,
 * trigger entries then keep the latest marker, and Teleport reads both when it is called. The new
 * pose is written before the interpolation is reset and before OnTeleport is invoked, so its
 * listeners find the object already at its destination.
 */
#include "avatar/objects/ObjectTeleportableController.h"

#include "avatar/objects/ObjectTeleportController.h"
#include "avatar/objects/RigidbodyInterpolationPhysics.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

void Describe(eng::EnumInfo<ObjectTeleportableController::TeleportMode>& e) {
    using M = ObjectTeleportableController::TeleportMode;
    e.Value("InitialPosition", M::InitialPosition);
    e.Value("ActiveTeleport", M::ActiveTeleport);
    e.Value("Random", M::Random);
}

void ObjectTeleportableController::Describe(eng::TypeInfo<ObjectTeleportableController>& t) {
    using T = ObjectTeleportableController;
    t.Field("Mode", &T::Mode);
    t.Field("Teleports", &T::Teleports);
    t.Field("activeTeleport", &T::activeTeleport);
    t.Field("OnTeleport", &T::OnTeleport);
    t.Field("InitialPosition", &T::InitialPosition);
    t.Field("InitialRotation", &T::InitialRotation);
    t.Method("Teleport", &T::Teleport);
}

void ObjectTeleportableController::OnCreate() {
    InitialPosition = transform().position();
    InitialRotation = transform().rotation();
}

void ObjectTeleportableController::OnTriggerEnter(eng::Collider& other) {
    // Leaving a marker's volume does not clear the handle, so a marker stays the destination until
    // another one is entered. Colliders without the marker component change nothing.
    if (other.object().GetComponent<ObjectTeleportController>()) activeTeleport = &other.object();
}

void ObjectTeleportableController::Teleport() {
    // The creation pose is the default. It stands whenever `to` stays null, which includes a list
    // entry or a marker whose handle has become empty.
    eng::Vec3 position = InitialPosition;
    eng::Quat rotation = InitialRotation;
    const eng::SceneObject* to = nullptr;
    if (Mode == TeleportMode::Random && !Teleports.empty())
        to = Teleports[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(Teleports.size())))].get();
    else if (Mode == TeleportMode::ActiveTeleport)
        to = activeTeleport.get();
    if (to) {
        position = to->transform().position();
        rotation = to->transform().rotation();
    }
    transform().setPosition(position);
    transform().setRotation(rotation);
    // Comes after both setters, so that the reset happens with the object already at the new pose.
    if (RigidbodyInterpolationPhysics* interpolation = GetComponent<RigidbodyInterpolationPhysics>())
        interpolation->ResetTransform();
    OnTeleport.Invoke();
}
