// The damage-dealing end of a weapon: a bullet, a shell's blast, an orbiting blade or a ground zone.
// It sits on a projectile object with a trigger volume and never moves itself (its weapon or movement
// components on the same object do). It deals two kinds of damage to the health controllers whose own
// object touches its trigger:
//   - contact damage, once per entry into the trigger: subscribers of OnContactDamage are told first,
//     then the optional effect is spawned on the target, then the damage lands, then (ContactForce > 0,
//     enemies with a rigid body only) the target is pushed back along its own facing;
//   - tick damage, every TickInterval seconds (the first on the first frame), to every controller inside:
//     the damage lands first, then subscribers of OnTickDamage are told, then the effect is spawned.
// The owner and controllers of the projectile's own team are never damaged, counted or listed.
// Every accepted entry is counted, also with ContactDamage 0; at ContactsUntillDestroyed counted
// contacts (-1: never; 1 or less: the first) the projectile expires and its object goes at the end of
// the frame. An expired projectile ignores everything.
//
// Controllers that are destroyed or dead while inside (a killed enemy loses its collider without an
// exit) are not ticked: gone entries leave InContact at the next tick, dead ones are skipped.
// It must not allocate on a tick or a contact beyond the list growing past the room it takes at its
// first frame (kInContactReserve controllers) and the effects it spawns.
#pragma once

#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class GenericProjectile : public eng::Component {
public:
    // Told of each application of damage: the controller hit and the (positive) amount.
    using ProjectileDamageApplied = eng::CallbackList<HealthController&, float>;
    static constexpr size_t kInContactReserve = 32;

    int team = 0;
    eng::Handle<HealthController> Owner;
    ProjectileDamageApplied OnContactDamage;
    ProjectileDamageApplied OnTickDamage;
    float ContactDamage = 0;
    int ContactsUntillDestroyed = 0;
    float ContactForce = 0;
    int Contacts = 0;
    float TickDamage = 0;
    float TickInterval = 0;
    float _tickTmr = 0;
    std::vector<eng::Handle<HealthController>> InContact;
    bool expired = false;
    int creditId = -1;  // the loadout item its kills count for (set by its weapon; see WeaponCredit)
    eng::TemplateRef EffectOnContact;
    eng::TemplateRef EffectOnTick;

    GenericProjectile() = default;
    GenericProjectile(const GenericProjectile&) = default;

    // Resets the contact count and the list of controllers inside. Runs on the first frame.
    virtual void Init();
    // The tick timer and tick damage. Runs every frame while not expired.
    virtual void MakeTick();
    // A controller's object entered the trigger (ignored once expired).
    virtual void ControllerContacted(HealthController& HC);
    // A controller's object left the trigger (ignored once expired).
    virtual void ControllerLeft(HealthController& HC);

    static void Describe(eng::TypeInfo<GenericProjectile>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    bool IsInContact(const HealthController& hc) const;
    static void SpawnEffect(const eng::TemplateRef& effect, HealthController& on);
};
