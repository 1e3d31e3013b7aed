/*
 * Build pairs bones by name into links, and the rest works through that list: EnableRagdoll
 * switches the linked bodies between kinematic and free, OnAfterUpdate copies poses onto the
 * bones, and DetachCollider takes entries out. The component's enabled state selects the mode in
 * the opposite sense to EnableRagdoll's argument: enabling passes false, disabling passes true.
 * Build has to come before a switch, because a switch reaches just the bodies already in links.
 */
#include "avatar/objects/CharacterRagdollPhysics.h"

#include <algorithm>

#include "avatar/input/AvatarOverallInput.h"
#include "avatar/objects/TransformExtensions.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"

void CharacterRagdollPhysics::RagdollLink::Describe(eng::TypeInfo<RagdollLink>& t) {
    t.Field("AnimatorBone", &RagdollLink::AnimatorBone);
    t.Field("RagdollBone", &RagdollLink::RagdollBone);
    t.Field("rigidbody", &RagdollLink::rigidbody);
    t.Field("collider", &RagdollLink::collider);
}

void CharacterRagdollPhysics::Describe(eng::TypeInfo<CharacterRagdollPhysics>& t) {
    using R = CharacterRagdollPhysics;
    t.Field("RagdollPrefab", &R::RagdollPrefab);
    t.Field("ragdollInstance", &R::ragdollInstance);
    t.Field("RagdollRootBonePath", &R::RagdollRootBonePath);
    t.Field("AnimatorRootBone", &R::AnimatorRootBone);
    t.Field("DisableCollidersWhenKinematic", &R::DisableCollidersWhenKinematic);
    t.Field("links", &R::links);
    t.Field("RootRigidbody", &R::RootRigidbody);
    t.Method("ResetRagdoll", &R::ResetRagdoll);
    t.Method("EnableRagdoll", &R::EnableRagdoll);
    // The reflected form takes a handle and ignores an empty one, since the member function needs
    // a reference to a live collider.
    t.Method(
        "DetachCollider", +[](R& r, const eng::Handle<eng::Collider>& c) {
            if (eng::Collider* collider = c.get()) r.DetachCollider(*collider);
        });
}

void CharacterRagdollPhysics::RagdollLink::SetKinematic(bool isKinematic, const eng::Vec3& StartVelocity,
                                                        bool disableKinematicCollider) const {
    eng::RigidBody* body = rigidbody.get();
    // A bone without a body stays in links so that it still follows the pose, but its collider is
    // left untouched here.
    if (!body) return;
    body->setKinematic(isKinematic);
    body->setVelocity(StartVelocity);
    // The collider goes off only when both flags are true. Freeing a body therefore turns its
    // collider on, whatever state it had before.
    if (eng::Collider* c = collider.get()) c->setEnabled(!(isKinematic && disableKinematicCollider));
}

namespace {

// Every active transform at and below `root`, parents before their children.
void ActiveBones(eng::Transform* root, std::vector<eng::Transform*>& out) {
    // A null root adds nothing, so a missing ragdoll or animator root ends in an empty links list
    // and not in a failure.
    if (!root || !root->object().activeInHierarchy()) return;
    out.push_back(root);
    for (eng::Transform* child : root->children()) ActiveBones(child, out);
}

bool IsAtOrBelow(const eng::Transform* t, const eng::Transform* top) {
    // The walk starts at `t` itself, so a bone counts as below itself. A null `t` gives false,
    // which keeps DetachCollider from matching a link whose ragdoll bone is gone.
    for (; t; t = t->parent())
        if (t == top) return true;
    return false;
}

}  // namespace

void CharacterRagdollPhysics::OnCreate() {
    Build();
}

void CharacterRagdollPhysics::Build() {
    RootRigidbody = nullptr;
    if (AvatarOverallInput* avatar = GetComponentInParent<AvatarOverallInput>())
        RootRigidbody = avatar->GetComponent<eng::RigidBody>();
    CreateRagdollInstance();
    links.clear();
    std::vector<eng::Transform*> ragdollBones;
    std::vector<eng::Transform*> animatedBones;
    if (eng::SceneObject* ragdoll = ragdollInstance.get())
        ActiveBones(TransformExtensions::FindByPath(&ragdoll->transform(), RagdollRootBonePath),
                    ragdollBones);
    ActiveBones(AnimatorRootBone.get(), animatedBones);
    for (eng::Transform* bone : ragdollBones) {
        // A match is not used up: two ragdoll bones of the same name would both follow the first
        // animated bone of that name.
        const auto twin = std::find_if(
            animatedBones.begin(), animatedBones.end(),
            [&](const eng::Transform* a) { return a->object().name() == bone->object().name(); });
        if (twin == animatedBones.end()) continue;
        RagdollLink link;
        link.AnimatorBone = *twin;
        link.RagdollBone = bone;
        link.rigidbody = bone->object().GetComponent<eng::RigidBody>();
        link.collider = bone->object().GetComponent<eng::Collider>();
        links.push_back(std::move(link));
    }
}

void CharacterRagdollPhysics::CreateRagdollInstance() {
    // An instance that is already set is kept and used as the ragdoll.
    if (ragdollInstance || !RagdollPrefab) return;
    ragdollInstance = eng::Engine::Current().Instantiate(*RagdollPrefab, &transform());
}

void CharacterRagdollPhysics::ResetRagdoll() {
    if (eng::SceneObject* old = ragdollInstance.get()) eng::Destroy(old);
    // Cleared explicitly because CreateRagdollInstance does nothing while the handle is set; this
    // way Build makes a new ragdoll even if the old object is still reachable after Destroy.
    ragdollInstance = nullptr;
    Build();
    EnableRagdoll(!enabled());  // the new bones follow or fall as the old ones did
}

void CharacterRagdollPhysics::EnableRagdoll(bool active) {
    const eng::RigidBody* root = RootRigidbody.get();
    // All links get the same starting velocity, so the ragdoll sets off as one piece and keeps the
    // avatar's momentum.
    const eng::Vec3 velocity = root ? root->velocity() : eng::Vec3::zero();
    for (const RagdollLink& link : links) link.SetKinematic(!active, velocity, DisableCollidersWhenKinematic);
}

void CharacterRagdollPhysics::OnEnable() {
    EnableRagdoll(false);
}

void CharacterRagdollPhysics::OnDisable() {
    // When the component is being destroyed, the links stay in their present mode and no fall is
    // started.
    if (!isBeingDestroyed()) EnableRagdoll(true);
}

void CharacterRagdollPhysics::OnAfterUpdate() {
    // The order of links matters: ActiveBones listed parents before children, and moving a parent
    // carries its children along. Each child is written after its parent, so it ends on its own
    // world pose.
    for (const RagdollLink& link : links) {
        const eng::Transform* from = link.AnimatorBone.get();
        eng::Transform* to = link.RagdollBone.get();
        if (!from || !to) continue;
        to->setPosition(from->position());
        to->setRotation(from->rotation());
    }
}

void CharacterRagdollPhysics::DetachCollider(eng::Collider& collider) {
    const eng::Transform* top = &collider.transform();
    // Each link is freed in the same pass that removes it, because afterwards EnableRagdoll and
    // OnAfterUpdate no longer reach it. Detaching at an elbow, for example, releases the elbow,
    // forearm and hand links, while the upper arm stays linked.
    std::erase_if(links, [&](const RagdollLink& link) {
        if (!IsAtOrBelow(link.RagdollBone.get(), top)) return false;
        link.SetKinematic(false, eng::Vec3::zero(), false);
        return true;
    });
}
