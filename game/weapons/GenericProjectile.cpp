#include "game/weapons/GenericProjectile.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/enemies/EnemyController.h"
#include "game/weapons/WeaponCredit.h"

void GenericProjectile::Describe(eng::TypeInfo<GenericProjectile>& t) {
    // The two callback lists are wired by components in code, not by content.
    t.Field("team", &GenericProjectile::team);
    t.Field("Owner", &GenericProjectile::Owner);
    t.Field("ContactDamage", &GenericProjectile::ContactDamage, eng::Rule().AtLeast(0));
    t.Field("ContactsUntillDestroyed", &GenericProjectile::ContactsUntillDestroyed);
    t.Field("ContactForce", &GenericProjectile::ContactForce, eng::Rule().AtLeast(0));
    t.Field("Contacts", &GenericProjectile::Contacts);
    t.Field("TickDamage", &GenericProjectile::TickDamage, eng::Rule().AtLeast(0));
    t.Field("TickInterval", &GenericProjectile::TickInterval, eng::Rule().AtLeast(0));
    t.Field("_tickTmr", &GenericProjectile::_tickTmr);
    t.Field("InContact", &GenericProjectile::InContact);
    t.Field("expired", &GenericProjectile::expired);
    t.Field("EffectOnContact", &GenericProjectile::EffectOnContact);
    t.Field("EffectOnTick", &GenericProjectile::EffectOnTick);
}

void GenericProjectile::OnFirstFrame() {
    Init();
}

void GenericProjectile::OnUpdate() {
    if (!expired) MakeTick();
}

void GenericProjectile::OnTriggerEnter(eng::Collider& other) {
    if (HealthController* hc = other.object().GetComponent<HealthController>()) ControllerContacted(*hc);
}

void GenericProjectile::OnTriggerExit(eng::Collider& other) {
    if (HealthController* hc = other.object().GetComponent<HealthController>()) ControllerLeft(*hc);
}

void GenericProjectile::Init() {
    Contacts = 0;
    InContact.clear();
    // Room for the crowd inside, taken in the frame the projectile is made: its later contacts then
    // allocate nothing unless more are inside at once. A projectile that expires after a few contacts
    // never holds more than that.
    InContact.reserve(ContactsUntillDestroyed > 0
                          ? std::min(static_cast<size_t>(ContactsUntillDestroyed), kInContactReserve)
                          : kInContactReserve);
}

bool GenericProjectile::IsInContact(const HealthController& hc) const {
    return std::any_of(InContact.begin(), InContact.end(), [&](const auto& h) { return h.get() == &hc; });
}

void GenericProjectile::SpawnEffect(const eng::TemplateRef& effect, HealthController& on) {
    if (!effect) return;
    if (eng::SceneObject* fx = eng::Engine::Current().Instantiate(*effect, &on.transform()))
        fx->transform().setLocalPosition(eng::Vec3::zero());
}

void GenericProjectile::ControllerContacted(HealthController& HC) {
    if (expired) return;
    if (Owner == &HC || HC.team == team || IsInContact(HC)) return;

    ++Contacts;
    if (ContactsUntillDestroyed != -1 && Contacts >= ContactsUntillDestroyed) {
        expired = true;
        eng::Engine::Current().Destroy(object());
    }

    if (ContactDamage > 0) {
        OnContactDamage.Invoke(HC, ContactDamage);
        SpawnEffect(EffectOnContact, HC);
        WeaponCredit::Damage(HC, ContactDamage, creditId);
        if (ContactForce > 0 && HC.object().GetComponent<EnemyController>() != nullptr) {
            if (eng::RigidBody* body = HC.object().GetComponent<eng::RigidBody>()) {
                // Backwards along the enemy's own facing, whatever way the projectile came from.
                const eng::Vec3 back = -body->transform().forward().normalized();
                body->AddForce(back * body->mass() * ContactForce, eng::ForceMode::Force);
            }
        }
    }

    InContact.emplace_back(&HC);
}

void GenericProjectile::ControllerLeft(HealthController& HC) {
    if (expired) return;
    auto it = std::find_if(InContact.begin(), InContact.end(), [&](const auto& h) { return h.get() == &HC; });
    if (it != InContact.end()) InContact.erase(it);
}

void GenericProjectile::MakeTick() {
    _tickTmr -= eng::Time::deltaTime();
    if (_tickTmr >= 0) return;
    _tickTmr = TickInterval;
    if (TickDamage <= 0) return;

    // Entries whose object is gone leave the list; dead ones stay listed but take no more ticks, so
    // corpses inside the trigger are neither told of nor dressed with effects.
    std::erase_if(InContact, [](const eng::Handle<HealthController>& h) { return !h; });
    // By index: a subscriber may change the list.
    for (size_t i = 0; i < InContact.size(); ++i) {
        HealthController* hc = InContact[i].get();
        if (hc == nullptr || hc->GetHealthPercent() <= 0) continue;
        WeaponCredit::Damage(*hc, TickDamage, creditId);
        OnTickDamage.Invoke(*hc, TickDamage);
        SpawnEffect(EffectOnTick, *hc);
    }
}
