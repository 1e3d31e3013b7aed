// The ground-zone weapon: every Cooldown seconds it drops one zone (a GenericProjectile object, not
// parented, keeping its template's rotation) at a random point around the weapon and lets it live for
// Lifespan seconds. The point lies at a distance drawn from DistanceMinMax along a direction drawn as
// right × r + forward × f with r and f uniform in [-1, 1], normalised (so diagonals come up somewhat
// more often than the axes); it is snapped onto the ground found by a ray from 50 units above it, 100
// units down, against Groundlayer (triggers ignored), or stays at the point's own height on a miss.
// Zones deal their damage themselves; a change of the working damages reaches every live zone on the
// next frame. See wep_GenericWeapon.h for the shared conventions; it has no projectile count, no side
// and no target, and the first zone is dropped on the first frame (at most one zone a frame; the
// cooldown resets to Cooldown, dropping the overshoot).
//
// Zones are independent objects: when the weapon is replaced, zones already dropped live out their
// time. The records of zones that are gone are dropped every frame, so the lists and the per-frame walk
// stay as long as the live zones. A dead carrier drops nothing (its countdown still runs). A zone
// template without a GenericProjectile still makes timed zones, which deal no damage. Dropping a zone
// allocates nothing beyond the object and the lists' growth to the most zones alive at once.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/weapons/GenericProjectile.h"
#include "game/weapons/wep_GenericWeapon.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class wep_GenericArealDenialSpawner : public wep_GenericWeapon {
public:
    // One live zone.
    struct ArealDenierHelper {
        eng::Handle<eng::SceneObject> Obj;
        eng::Handle<GenericProjectile> Proj;
        float lifespan = 0;
    };

    eng::LayerMask Groundlayer{};
    float Cooldown = 0;
    float Lifespan = 0;
    eng::Vec2 DistanceMinMax;
    std::vector<eng::Handle<GenericProjectile>> Projectiles;
    std::vector<ArealDenierHelper> Deniers;
    eng::TemplateRef ProjectilePrefab;

    wep_GenericArealDenialSpawner() = default;
    wep_GenericArealDenialSpawner(const wep_GenericArealDenialSpawner&) = default;

    void Init() override;
    // Pushes the working damages into every live zone.
    virtual void Recalculate();
    // Drops the zones; every frame.
    virtual void DenierThink();

    static void Describe(eng::TypeInfo<wep_GenericArealDenialSpawner>& t);

protected:
    void Think() override { DenierThink(); }

private:
    void DropZone();
    void ForgetGoneZones();

    bool reportedBroken_ = false;
};
