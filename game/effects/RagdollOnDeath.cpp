/*
 * Prepares a body on the first frame, then waits for the health controller's damage event.
 * DamageTaken decides whether this event is a death that fits the budget, has BuildParts create
 * the listed parts, and then walks Rbs and Cs, which by then hold either the hierarchy's own
 * physics or the built one. OnDestroyed undoes the subscription and returns the budget slot.
 */
#include "game/effects/RagdollOnDeath.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

bool NamedSpine(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("spine") != std::string::npos;
}

}  // namespace

void RagdollOnDeath::OnFirstFrame() {
    // The defaults depend on this order: the health lookup starts from Ragdoll, so Ragdoll must be
    // set first.
    if (!Ragdoll) Ragdoll = &object();
    if (!BaseBody) BaseBody = &object();
    if (!MyHealth) MyHealth = Ragdoll->GetComponentInParent<HealthController>();

    Rbs.clear();
    Cs.clear();
    if (Parts.empty()) {
        for (eng::RigidBody* rb : Ragdoll->GetComponentsInChildren<eng::RigidBody>()) Rbs.emplace_back(rb);
        for (eng::Collider* c : Ragdoll->GetComponentsInChildren<eng::Collider>()) Cs.emplace_back(c);
    }
    Anmtr = BaseBody->GetComponent<eng::Animator>();

    for (const auto& rb : Rbs)
        if (rb) rb->setKinematic(true);
    for (size_t i = 0; i < Cs.size(); ++i) {
        if (!Cs[i]) continue;
        Cs[i]->setEnabled(false);
        // Starting at i + 1 visits each pair once: three colliders give 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < Cs.size(); ++j)
            if (Cs[j]) Cs[i]->IgnoreCollision(*Cs[j]);
    }
    if (HealthController* h = MyHealth.get()) {
        h->OnDamaged.Add(this, &RagdollOnDeath::DamageTaken);
        subscribed_ = true;
    }
}

void RagdollOnDeath::DamageTaken() {
    HealthController* h = MyHealth.get();
    // Ragdolled keeps a further hit on the corpse from taking a second slot, building the parts
    // again and repeating the throw.
    if (h == nullptr || h->GetHealthPercent() > 0 || Ragdolled) return;
    // Ragdolled stays false on this path, so only another damage event at zero health would check
    // the budget again.
    if (CurrentRagdolls >= TotalPosibleRagdolls) return;  // the body stays animated
    ++CurrentRagdolls;
    if (SubstituteBody) {
        if (eng::SceneObject* b = BaseBody.get()) b->SetActive(false);
        if (eng::SceneObject* r = Ragdoll.get()) r->SetActive(true);
    }
    if (eng::Animator* a = Anmtr.get()) a->setEnabled(false);
    Ragdolled = true;
    // Must come before the loops below: with listed parts, Rbs and Cs are empty until this call
    // fills them.
    BuildParts();

    const eng::Vec3 back = transform().forward();
    float k = 0;
    for (const auto& handle : Rbs) {
        eng::RigidBody* rb = handle.get();
        if (rb == nullptr) continue;
        // A kinematic body ignores forces, so it has to become dynamic before the throw.
        rb->setKinematic(false);
        // Drawn for spine bodies too, so the count of random numbers used does not depend on
        // names.
        const float u = eng::Random::Value();
        if (u < 0.4f || NamedSpine(rb->object().name())) {
            // The minus sign turns the forward vector into a backward push. Multiplying by mass
            // makes the acceleration independent of it: the second thrown body, at mass 2, gets
            // (450 + 60) * 2 = 1020. Bodies that are not thrown do not raise k.
            rb->AddForce(back * (-(450 + k) * rb->mass()), eng::ForceMode::Force);
            k += 60;
        }
    }
    for (const auto& c : Cs)
        if (c) c->setEnabled(true);
}

// Works in two passes, with bodies[i] belonging to Parts[i]. A part whose bone is gone leaves a
// null there, and the joint pass skips it.
void RagdollOnDeath::BuildParts() {
    if (Parts.empty()) return;
    // Bodies first, parents before children as listed, so that every joint finds its parent's body.
    std::vector<eng::RigidBody*> bodies(Parts.size(), nullptr);
    for (size_t i = 0; i < Parts.size(); ++i) {
        const RagdollPart& part = Parts[i];
        eng::Transform* bone = part.bone.get();
        if (bone == nullptr) continue;
        eng::SceneObject& o = bone->object();
        if (PartsLayer >= 0 && PartsLayer < 32) o.setLayer(PartsLayer);
        eng::RigidBody* rb = o.GetComponent<eng::RigidBody>();
        // A body already on the bone is reused and takes the part's mass.
        if (rb == nullptr) rb = &o.AddComponent<eng::RigidBody>();
        rb->setMass(part.mass);
        rb->setKinematic(true);  // made dynamic with the others below
        bodies[i] = rb;
        auto& c = o.AddComponent<eng::CapsuleCollider>(part.radius, part.length, eng::CapsuleAxis::Y);
        c.setCenter(part.center);
        // The new capsule is appended only after this loop, so it is paired with every earlier
        // collider and never with itself.
        for (const auto& other : Cs)
            if (other) c.IgnoreCollision(*other);
        Cs.emplace_back(&c);
        Rbs.emplace_back(rb);
    }
    for (size_t i = 0; i < Parts.size(); ++i) {
        const RagdollPart& part = Parts[i];
        eng::Transform* parent = part.parent.get();
        if (bodies[i] == nullptr || parent == nullptr) continue;
        eng::RigidBody* to = nullptr;
        // Finds the parent's body by comparing bones; the search stops at the first body found.
        for (size_t j = 0; j < Parts.size() && to == nullptr; ++j)
            if (Parts[j].bone.get() == parent) to = bodies[j];
        if (to == nullptr) continue;  // a parent that is no part: this part hangs free
        auto& joint = bodies[i]->object().AddComponent<eng::ConfigurableJoint>();
        joint.axis = {0, 1, 0};  // twist about the bone, as the capsules lie
        joint.secondaryAxis = {1, 0, 0};
        joint.xMotion = joint.yMotion = joint.zMotion = eng::JointMotion::Locked;
        joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = eng::JointMotion::Limited;
        // The twist range is symmetric: a twistLimit of 20 allows -20 to 20 degrees about the
        // joint's x, which is the bone's y.
        joint.lowAngularXLimit = -part.twistLimit;
        joint.highAngularXLimit = part.twistLimit;
        joint.angularYLimit = part.swingLimit;
        joint.angularZLimit = part.swingLimit;
        joint.Apply();
        joint.setConnectedBody(to);
    }
}

void RagdollOnDeath::OnDestroyed() {
    if (subscribed_) {
        if (HealthController* h = MyHealth.get()) h->OnDamaged.Remove(this, &RagdollOnDeath::DamageTaken);
        subscribed_ = false;
    }
    // Only a body that took a slot gives one back; one refused by the budget never raised the
    // count.
    if (Ragdolled) --CurrentRagdolls;
}

void RagdollOnDeath::Describe(eng::TypeInfo<RagdollOnDeath>& t) {
    t.Field("MyHealth", &RagdollOnDeath::MyHealth);
    t.Field("SubstituteBody", &RagdollOnDeath::SubstituteBody);
    t.Field("BaseBody", &RagdollOnDeath::BaseBody);
    t.Field("Ragdoll", &RagdollOnDeath::Ragdoll);
    t.Field("Parts", &RagdollOnDeath::Parts);
    t.Field("PartsLayer", &RagdollOnDeath::PartsLayer, eng::Rule().AtLeast(-1).AtMost(31));
}
