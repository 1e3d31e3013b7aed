// A ragdoll that mirrors an animated skeleton while this component is enabled and falls free while
// it is disabled. At creation it makes the ragdoll (`RagdollPrefab`, created as a child of this
// object) and pairs each active ragdoll bone under the bone at `RagdollRootBonePath` (hierarchy
// order, the root bone included) with the first active animated bone of the same name under
// `AnimatorRootBone`; bones without a namesake are left alone. `RootRigidbody` is the body of the
// nearest object at or above this one carrying an AvatarOverallInput.
//
// Enabled: the linked ragdoll bodies are kinematic (their colliders off when
// DisableCollidersWhenKinematic) and each bone takes its animated bone's world pose after every
// frame's updates. Disabled: the bodies are free, starting at the avatar body's present velocity
// (zero without one). DetachCollider lets a part fall for good: the links at and below the
// collider's bone become free, at rest, and leave the list. ResetRagdoll destroys the ragdoll and
// builds a new one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

class CharacterRagdollPhysics final : public eng::Component {
public:
    class RagdollLink {
    public:
        eng::Handle<eng::Transform> AnimatorBone;
        eng::Handle<eng::Transform> RagdollBone;
        eng::Handle<eng::RigidBody> rigidbody;
        eng::Handle<eng::Collider> collider;

        void SetKinematic(bool isKinematic, const eng::Vec3& StartVelocity,
                          bool disableKinematicCollider) const;

        static void Describe(eng::TypeInfo<RagdollLink>& t);
    };

    eng::TemplateRef RagdollPrefab;
    eng::Handle<eng::SceneObject> ragdollInstance;
    std::string RagdollRootBonePath;
    eng::Handle<eng::Transform> AnimatorRootBone;
    bool DisableCollidersWhenKinematic = true;
    std::vector<RagdollLink> links;
    eng::Handle<eng::RigidBody> RootRigidbody;

    void CreateRagdollInstance();
    void ResetRagdoll();
    void EnableRagdoll(bool active);
    void DetachCollider(eng::Collider& collider);

    static void Describe(eng::TypeInfo<CharacterRagdollPhysics>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterUpdate() override;

private:
    void Build();
};
