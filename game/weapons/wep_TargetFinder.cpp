/*
 * Keeps a weapon's Targets list current from two sources. Trigger callbacks add and remove single
 * entries, while the update lets Scan add registered enemies and then lets Prune drop what no
 * longer qualifies. Both sources write to the same vector, so they test for membership before they
 * append.
 */
#include "game/weapons/wep_TargetFinder.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/EnemyController.h"

void wep_TargetFinder::Describe(eng::TypeInfo<wep_TargetFinder>& t) {
    t.Field("Owner", &wep_TargetFinder::Owner);
    t.Field("Targets", &wep_TargetFinder::Targets);
    t.Field("FindInTrigger", &wep_TargetFinder::FindInTrigger);
    t.Field("FindInRange", &wep_TargetFinder::FindInRange);
    t.Field("Range", &wep_TargetFinder::Range, eng::Rule().AtLeast(0));
}

// Designer values and the list; the membership index starts empty.
wep_TargetFinder::wep_TargetFinder(const wep_TargetFinder& other)
    : Component(other),
      Owner(other.Owner),
      Targets(other.Targets),
      FindInTrigger(other.FindInTrigger),
      FindInRange(other.FindInRange),
      Range(other.Range) {}

void wep_TargetFinder::OnFirstFrame() {
    if (!Owner) Owner = GetComponentInParent<HealthController>();
    // Targets is a described and copied field, so entries that came with stored data or a copy are
    // dropped here.
    Targets.clear();
}

bool wep_TargetFinder::Listed(const HealthController* hc) const {
    for (const auto& h : Targets)
        if (h.get() == hc) return true;
    return false;
}

void wep_TargetFinder::OnTriggerEnter(eng::Collider& other) {
    if (!FindInTrigger) return;
    HealthController* hc = other.object().GetComponent<HealthController>();
    if (hc == nullptr || Owner == hc || Listed(hc)) return;
    Targets.emplace_back(hc);
}

void wep_TargetFinder::OnTriggerExit(eng::Collider& other) {
    if (!FindInTrigger) return;
    const HealthController* hc = other.object().GetComponent<HealthController>();
    if (hc == nullptr) return;
    // With both switches on, an enemy erased here comes back at the next scan if it is still
    // within Range.
    auto it = std::find_if(Targets.begin(), Targets.end(), [&](const auto& h) { return h.get() == hc; });
    if (it != Targets.end()) Targets.erase(it);
}

void wep_TargetFinder::OnUpdate() {
    const float rangeSq = Range * Range;
    // Scan must run first: it tests neither health nor null, so Prune takes a dead or missing
    // controller out again in the same update.
    if (FindInRange) Scan(rangeSq);
    Prune(rangeSq);
}

void wep_TargetFinder::Scan(float rangeSq) {
    // A gone entry reads as null: it matches an enemy registered without a health controller, which
    // is then not added twice (the prune below removes such entries anyway).
    sorted_.clear();
    for (const auto& h : Targets) sorted_.push_back(h.get());
    std::sort(sorted_.begin(), sorted_.end());

    const eng::Vec3 at = transform().position();
    for (const EnemyController* enemy : EnemyController::enemies) {
        // With Range 5 the limit is 25, so an enemy at offset (3, 0, 4) is skipped. Range 0 adds
        // nothing.
        if ((enemy->transform().position() - at).sqrMagnitude() >= rangeSq) continue;
        HealthController* hc = enemy->healthController.get();
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), hc);
        if (it != sorted_.end() && *it == hc) continue;
        // Inserting at the lower bound keeps the index sorted for the next search and catches a
        // controller that two enemies share.
        sorted_.insert(it, hc);
        Targets.emplace_back(hc);
    }
}

void wep_TargetFinder::Prune(float rangeSq) {
    const eng::Vec3 at = transform().position();
    std::erase_if(Targets, [&](const eng::Handle<HealthController>& h) {
        const HealthController* hc = h.get();
        if (hc == nullptr) return true;
        if (hc->GetHealthPercent() <= 0) return true;
        // With the scan off, distance does not count and a live entry stays until its trigger
        // exit.
        return FindInRange && (hc->transform().position() - at).sqrMagnitude() > rangeSq;
    });
}
