#include "game/leveling/GemXP_Manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/leveling/GemXP.h"

namespace {
// Half-width of the square around the player inside which pickup triggers are on.
constexpr float kPickupWindow = 20.0f;
}  // namespace

RotationY_Data::RotationY_Data() {
    quaternion = eng::Quat::AngleAxis(eng::Random::Range(0.0f, 180.0f), eng::Vec3::up());
    speed = eng::Random::Range(80.0f, 100.0f);
}

void RotationY_Data::Rotate(float deltaTime) {
    // Adding to the yaw of fixed-axis Euler angles (z, x, then y) is a turn about the world's
    // vertical applied last, so the pre-multiplied turn is exact and needs no angle read-back.
    quaternion = (eng::Quat::AngleAxis(speed * deltaTime, eng::Vec3::up()) * quaternion).normalized();
}

void GemXP_Manager::AddGem(GemXP& gem) {
    if (rotation_datas.empty()) {
        if (max_quaternions <= 0) max_quaternions = 3;
        rotation_datas.reserve(static_cast<size_t>(max_quaternions));
        for (int i = 0; i < max_quaternions; ++i) rotation_datas.emplace_back();
    }
    const int index = eng::Random::Range(0, static_cast<int>(rotation_datas.size()));
    gems.emplace_back(&gem, index);
    if (maxGems < 0 || gems.size() <= static_cast<size_t>(maxGems)) return;
    // Over the bound: the oldest drop goes, out of the registry at once (its removal is deferred).
    GemXP* oldest = gems.front().gemXP;
    gems.erase(gems.begin());
    eng::Destroy(oldest->object());
}

void GemXP_Manager::RemoveGem(GemXP& gem) {
    const eng::SceneObject* owner = &gem.object();
    std::erase_if(gems, [owner](const GemXP_Data& d) { return &d.gemXP->object() == owner; });
}

void GemXP_Manager::RotateGems(float deltaTime) {
    ++rotateCalls;
    if (rotation_datas.empty()) return;
    for (RotationY_Data& r : rotation_datas) r.Rotate(deltaTime);
    const size_t spins = rotation_datas.size();
    for (const GemXP_Data& d : gems) {
        GemXP& gem = *d.gemXP;
        if (eng::Animator* spawnAnimation = gem.animator.get()) {
            gem.spawn_time += deltaTime;
            if (gem.spawn_time >= spawn_animatin_time) {
                eng::Destroy(spawnAnimation);
                gem.animator = nullptr;  // removal is deferred; never ask twice
            }
        }
        if (static_cast<size_t>(d.index_quaternion) < spins)
            gem.transform().setRotation(rotation_datas[static_cast<size_t>(d.index_quaternion)].quaternion);
    }
}

void GemXP_Manager::CheckGemsColliders(eng::Transform& player) {
    ++checkCalls;
    const eng::Vec3 at = player.position();
    for (const GemXP_Data& d : gems) {
        eng::Collider* trigger = d.gemXP->collider.get();
        if (trigger == nullptr) continue;
        const eng::Vec3 p = d.gemXP->transform().position();
        const bool inside = !(std::fabs(at.x - p.x) > kPickupWindow || std::fabs(at.z - p.z) > kPickupWindow);
        // Enabling a collider puts it back into the physics world: only switch on a change.
        if (trigger->enabled() != inside) trigger->setEnabled(inside);
    }
}
