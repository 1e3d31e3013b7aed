#include "game/effects/RagdollOnDeath.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Random.h"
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
    if (!Ragdoll) Ragdoll = &object();
    if (!BaseBody) BaseBody = &object();
    if (!MyHealth) MyHealth = Ragdoll->GetComponentInParent<HealthController>();

    Rbs.clear();
    Cs.clear();
    for (eng::RigidBody* rb : Ragdoll->GetComponentsInChildren<eng::RigidBody>()) Rbs.emplace_back(rb);
    for (eng::Collider* c : Ragdoll->GetComponentsInChildren<eng::Collider>()) Cs.emplace_back(c);
    Anmtr = BaseBody->GetComponent<eng::Animator>();

    for (const auto& rb : Rbs)
        if (rb) rb->setKinematic(true);
    for (size_t i = 0; i < Cs.size(); ++i) {
        if (!Cs[i]) continue;
        Cs[i]->setEnabled(false);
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
    if (h == nullptr || h->GetHealthPercent() > 0 || Ragdolled) return;
    if (CurrentRagdolls >= TotalPosibleRagdolls) return;  // the body stays animated
    ++CurrentRagdolls;
    if (SubstituteBody) {
        if (eng::SceneObject* b = BaseBody.get()) b->SetActive(false);
        if (eng::SceneObject* r = Ragdoll.get()) r->SetActive(true);
    }
    if (eng::Animator* a = Anmtr.get()) a->setEnabled(false);
    Ragdolled = true;

    const eng::Vec3 back = transform().forward();
    float k = 0;
    for (const auto& handle : Rbs) {
        eng::RigidBody* rb = handle.get();
        if (rb == nullptr) continue;
        rb->setKinematic(false);
        const float u = eng::Random::Value();
        if (u < 0.4f || NamedSpine(rb->object().name())) {
            rb->AddForce(back * (-(450 + k) * rb->mass()), eng::ForceMode::Force);
            k += 60;
        }
    }
    for (const auto& c : Cs)
        if (c) c->setEnabled(true);
}

void RagdollOnDeath::OnDestroyed() {
    if (subscribed_) {
        if (HealthController* h = MyHealth.get()) h->OnDamaged.Remove(this, &RagdollOnDeath::DamageTaken);
        subscribed_ = false;
    }
    if (Ragdolled) --CurrentRagdolls;
}

void RagdollOnDeath::Describe(eng::TypeInfo<RagdollOnDeath>& t) {
    t.Field("MyHealth", &RagdollOnDeath::MyHealth);
    t.Field("SubstituteBody", &RagdollOnDeath::SubstituteBody);
    t.Field("BaseBody", &RagdollOnDeath::BaseBody);
    t.Field("Ragdoll", &RagdollOnDeath::Ragdoll);
}
