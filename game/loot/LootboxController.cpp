#include "game/loot/LootboxController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/loot/RewardPSCollisionController.h"
#include "game/run/LevelManager.h"
#include "game/run/RunStats.h"

namespace {

// The run's player character's object, null when there is none.
eng::SceneObject* RunPlayer() {
    LevelManager* run = LevelManager::Instance.get();
    PlayerController* p = run != nullptr ? run->player.get() : nullptr;
    if (p == nullptr || p->isBeingDestroyed()) return nullptr;
    return &p->object();
}

// An effect template needs a particle system with an emission burst on its root. A refused template
// is named in the log the first time only, however many chests release it.
bool UsableEffect(const eng::TemplateRef& tmpl) {
    const auto* ps = tmpl->root().GetComponent<eng::ParticleSystem>();
    if (ps != nullptr && !ps->emission.bursts.empty()) return true;
    static std::vector<std::weak_ptr<const eng::ObjectTemplate>> refused;
    std::erase_if(refused, [](const auto& w) { return w.expired(); });
    const bool known = std::any_of(refused.begin(), refused.end(), [&](const auto& w) {
        return !w.owner_before(tmpl) && !tmpl.owner_before(w);
    });
    if (!known) {
        refused.push_back(tmpl);
        eng::Log::Warning("Award effect '" + tmpl->name() + "' " +
                          (ps == nullptr ? "has no particle system on its root" : "has no emission burst") +
                          ": the award is granted without it");
    }
    return false;
}

}  // namespace

void LootboxController::Describe(eng::TypeInfo<LootboxController>& t) {
    t.Field("timeOpening", &LootboxController::timeOpening);
    t.Field("timeAction", &LootboxController::timeAction);
    t.Field("timeClosure", &LootboxController::timeClosure);
    t.Field("posPS", &LootboxController::posPS);
}

LootboxController::LootboxController(const LootboxController& other)
    : Component(other),
      timeOpening(other.timeOpening),
      timeAction(other.timeAction),
      timeClosure(other.timeClosure),
      posPS(other.posPS) {}

void LootboxController::PlayLoot(AwardsList& list) {
    loot = list;  // the same records; the vector itself is ours
    addingStatus = true;
    StartSequence(ParticleGeneration());
}

eng::Sequence LootboxController::ParticleGeneration() {
    addingStatus = true;
    co_await eng::Wait::Seconds(timeOpening);
    RunStats::ChestOpened();

    for (current_ = 0; current_ < loot.size(); ++current_) {
        const Awards* entry = loot[current_].get();
        if (entry == nullptr || !entry->award) continue;  // nothing to grant
        eng::SceneObject* player = RunPlayer();
        if (player == nullptr) {
            RemoveChest();
            co_return;
        }
        if (entry->award->prefabAward && UsableEffect(entry->award->prefabAward) &&
            !ReleaseEffect(*entry, *player)) {
            RemoveChest();
            co_return;
        }
        entry->award->Adding(*player, entry->count);
    }

    co_await eng::Wait::Seconds(timeAction);
    addingStatus = false;
    co_await eng::Wait::Seconds(timeClosure);
    RemoveChest();
}

bool LootboxController::ReleaseEffect(const Awards& entry, eng::SceneObject& player) {
    auto& engine = eng::Engine::Current();
    eng::SceneObject* copy = engine.Instantiate(*entry.award->prefabAward);
    clonePS_ = copy;
    ps_ = copy != nullptr ? copy->GetComponent<eng::ParticleSystem>() : nullptr;
    eng::ParticleSystem* ps = ps_.get();
    if (ps == nullptr || ps->emission.bursts.empty()) {
        // The copy's own creation calls took its system or bursts away: it cannot show the award.
        if (copy != nullptr) engine.Destroy(copy);
        return true;
    }
    const eng::SceneObject* from = posPS.get();
    ps->transform().setPosition(from != nullptr ? from->transform().position() : transform().position());

    const int stack = entry.award->stackCount;
    countPS_ = stack != 0 ? entry.count / stack : 0;
    eng::ParticleBurst& burst = ps->emission.bursts[0];
    burst.setCount(1);
    if (countPS_ > 0) {
        burst.cycleCount = countPS_;
        burst.repeatInterval = ps->duration / static_cast<float>(countPS_);
    } else {
        // Nothing to split: one particle carries the whole amount (a burst of no cycles would repeat
        // for the whole loop instead).
        burst.cycleCount = 1;
        burst.repeatInterval = ps->duration;
    }

    if (RunPlayer() == nullptr) {
        engine.Destroy(copy);  // never played: nothing would ever remove it
        return false;
    }

    // The particles fly to the player and land on its layer.
    ps->homing.enabled = true;
    ps->homing.target = &player.transform();
    ps->collision.enabled = true;
    ps->collision.collidesWith = eng::LayerMask::Of(player.layer());

    if (auto* reward = copy->GetComponent<RewardPSCollisionController>()) {
        reward->add_count = countPS_ > 0 ? static_cast<float>(entry.count) / static_cast<float>(countPS_)
                                         : std::numeric_limits<float>::infinity();
        reward->maxCountExperience = static_cast<float>(entry.count);
        reward->player = &player;
        reward->award = entry.award;
    }
    ps->Play();
    return true;
}

void LootboxController::RemoveChest() {
    eng::Engine::Current().Destroy(transform().root().object());
}
