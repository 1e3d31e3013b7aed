/*
 * Enters the object components and a number of their record types into a type registry, in one
 * flat list grouped by area. It also holds the Describe bodies of four field annotation types,
 * which are registered in the same list. ParameterLink finds components by registered type name,
 * so a component type registered nowhere else has to be on this list before a link can reach it.
 */
#include "avatar/objects/ObjectTypes.h"

#include "avatar/objects/ApplicationFramerateController.h"
#include "avatar/objects/AvatarSeatController.h"
#include "avatar/objects/BaseEvent.h"
#include "avatar/objects/CharacterBasicController.h"
#include "avatar/objects/CharacterGravityPhysicsExample.h"
#include "avatar/objects/CharacterRagdollPhysics.h"
#include "avatar/objects/CollisionDismembermentPhysics.h"
#include "avatar/objects/CollisionHealthController.h"
#include "avatar/objects/CollisionMaterialController.h"
#include "avatar/objects/FieldAnnotations.h"
#include "avatar/objects/InteractionEvent.h"
#include "avatar/objects/InteractionReceiverController.h"
#include "avatar/objects/InteractionSenderController.h"
#include "avatar/objects/JointDismemberPhysics.h"
#include "avatar/objects/ManagerSimulationPhysics.h"
#include "avatar/objects/MaterialOffsetAnimator.h"
#include "avatar/objects/ObjectActiveController.h"
#include "avatar/objects/ObjectColliderPhysics.h"
#include "avatar/objects/ObjectColorVisual.h"
#include "avatar/objects/ObjectDestroyController.h"
#include "avatar/objects/ObjectHealthController.h"
#include "avatar/objects/ObjectImpulsePhysics.h"
#include "avatar/objects/ObjectMovementAnimator.h"
#include "avatar/objects/ObjectOverallAudio.h"
#include "avatar/objects/ObjectParticlePhysics.h"
#include "avatar/objects/ObjectPickupController.h"
#include "avatar/objects/ObjectRaycastPhysics.h"
#include "avatar/objects/ObjectSnapPhysics.h"
#include "avatar/objects/ObjectSpawnController.h"
#include "avatar/objects/ObjectStateAnimator.h"
#include "avatar/objects/ObjectStateController.h"
#include "avatar/objects/ObjectTeleportController.h"
#include "avatar/objects/ObjectTeleportableController.h"
#include "avatar/objects/ObjectTimerController.h"
#include "avatar/objects/ObjectTriggerPhysics.h"
#include "avatar/objects/ParameterLinkerController.h"
#include "avatar/objects/RigidbodyInterpolationPhysics.h"
#include "avatar/objects/WorldTimeController.h"
#include "engine/reflect/TypeRegistry.h"

// The string is the name the registry knows the member by. Lookups by text go by that string and
// not by the C++ identifier, so the two have to be changed with care.
void ReadOnlyField::Describe(eng::TypeInfo<ReadOnlyField>& t) {
    t.Field("RuntimeReadOnly", &ReadOnlyField::RuntimeReadOnly);
}
// Describes no members, and neither does QuaternionField below; both are still registered as
// types.
void LockableField::Describe(eng::TypeInfo<LockableField>& /*t*/) {}
void QuaternionField::Describe(eng::TypeInfo<QuaternionField>& /*t*/) {}
void MinMaxField::Describe(eng::TypeInfo<MinMaxField>& t) {
    t.Field("MinLimit", &MinMaxField::MinLimit);
    t.Field("MaxLimit", &MinMaxField::MaxLimit);
}

// The registry is passed in, while ParameterLink and ParameterLinkerController ask
// TypeRegistry::Global(), so links see these types only if that is the registry given here.
// Registration also has to come before a linker's first frame: links are resolved then, and one
// that names an unknown component type stays idle until InitLinks runs again.
void RegisterObjectTypes(eng::TypeRegistry& r) {
    // Simulation stepping, time and shared records.
    r.Add<ManagerSimulationPhysics>();
    r.Add<RigidbodyInterpolationPhysics>();
    r.Add<WorldTimeController>();
    r.Add<ApplicationFramerateController>();
    r.Add<ReadOnlyField>();
    r.Add<LockableField>();
    r.Add<QuaternionField>();
    r.Add<MinMaxField>();
    // Collision sensors.
    r.Add<CollisionData>();
    // The base class stands ahead of the sensors; ObjectTriggerPhysics names it through t.Base in
    // its own Describe.
    r.Add<ObjectCollisionPhysics>();
    r.Add<ObjectColliderPhysics>();
    r.Add<ObjectParticlePhysics>();
    r.Add<ObjectRaycastPhysics>();
    r.Add<ObjectTriggerPhysics>();
    // Health and reactions.
    r.Add<ObjectHealthController>();
    r.Add<CollisionHealthController>();
    r.Add<MaterialEvent>();
    r.Add<CollisionMaterialController>();
    r.Add<ObjectImpulsePhysics>();
    r.Add<ObjectSnapPhysics>();
    r.Add<ObjectDestroyController>();
    r.Add<ObjectActiveController>();
    r.Add<ObjectSpawnController>();
    r.Add<ObjectColorVisual>();
    r.Add<SoundVariant>();
    r.Add<ObjectOverallAudio>();
    // State, timer and animation.
    r.Add<ObjectStateController>();
    r.Add<ObjectStateAnimator>();
    r.Add<ObjectTimerController>();
    r.Add<ObjectMovementAnimator>();
    r.Add<MaterialOffsetAnimator>();
    // Parameter linking.
    r.Add<ParameterLink>();
    // Its Links field is a vector of ParameterLink, which is registered just before it.
    r.Add<ParameterLinkerController>();
    // Interaction, seats, pickup and teleport.
    r.Add<InteractionEvent>();
    r.Add<InteractionReceiverController>();
    r.Add<InteractionSenderController>();
    r.Add<AvatarSeatController>();
    r.Add<ObjectPickupController>();
    // Its Describe is empty, so this entry adds the type alone, without members.
    r.Add<ObjectTeleportController>();
    r.Add<ObjectTeleportableController>();
    // Character physics, ragdolls and dismemberment.
    r.Add<CharacterBasicController>();
    // The nested record has an entry of its own, placed ahead of the class that encloses it.
    r.Add<CharacterRagdollPhysics::RagdollLink>();
    r.Add<CharacterRagdollPhysics>();
    r.Add<CollisionDismembermentPhysics>();
    r.Add<JointDismemberPhysics>();
    r.Add<CharacterGravityPhysicsExample>();
}
