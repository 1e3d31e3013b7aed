// The ring weapon: on a cooldown it puts out a ring of blades (GenericProjectile objects, not parented)
// that circle the weapon evenly spaced for Lifespan seconds, turning at AngularSpeed degrees a second
// about the weapon's up, each blade riding ProjMoveHeight above the ground found under its orbit point
// (a ray from 50 units above it, 100 units down, against Groundlayer, triggers ignored; on a miss the
// blade sits at the orbit point itself). The orbital only places the blades (their position, never
// their rotation); they deal their damage themselves. See wep_GenericWeapon.h for the shared
// conventions; the first ring goes out on the first frame.
//
// The cooldown runs from the activation, in parallel with the ring. A change of the working values
// (_dirty) while a ring is out is laid out on the next frame by Recalculate: the live blades take the
// working damages, missing blades are added and surplus ones destroyed, and the ring is spread evenly
// again from its current reference direction. A blade that destroys itself leaves a gap until the next
// ring. Every blade that still exists is destroyed at the ring's end and with the weapon. When the
// carrier dies the ring ends at once (its blades destroyed) and no new ring goes out.
//
// A blade template without a GenericProjectile on its root never makes blades: each such object is
// destroyed as soon as it is created, and Recalculate stops adding for that call. A template-less
// weapon puts out empty rings (one log line, the first time). The per-frame work allocates nothing.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/weapons/GenericProjectile.h"
#include "game/weapons/wep_GenericWeapon.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class wep_GenericOrbital : public wep_GenericWeapon {
public:
    // One blade of the ring and its unit direction from the weapon's centre.
    struct OrbitalHelper {
        eng::Handle<GenericProjectile> Proj;
        eng::Vec3 Offset;
    };

    float ReadLifespan = 0;
    eng::LayerMask Groundlayer{};
    float ProjMoveHeight = 0;
    float Cooldown = 0;
    float Lifespan = 0;
    float _ls = 0;
    bool Activated = false;
    float AngularSpeed = 0;  // degrees per second
    float OrbitalRadius = 0;
    eng::Vec3 _currDir;
    std::vector<eng::Handle<GenericProjectile>> Projectiles;
    std::vector<OrbitalHelper> OrbitHelpers;
    eng::TemplateRef ProjectilePrefab;

    wep_GenericOrbital() = default;
    wep_GenericOrbital(const wep_GenericOrbital&) = default;

    void Init() override;
    virtual void Recalculate();
    virtual void Activate();
    virtual void OrbiterThink();
    // One more blade from the next frame on while a ring is out, and in every later ring.
    void AddProj();

    static void Describe(eng::TypeInfo<wep_GenericOrbital>& t);

protected:
    void Think() override { OrbiterThink(); }
    void OnDestroyed() override;

private:
    // A new blade at the weapon's position with the owner set, or null (the object without a
    // GenericProjectile is destroyed again).
    GenericProjectile* CreateBlade();
    // Rotation by `degrees` about the weapon's up.
    eng::Quat AboutUp(float degrees) const;
    void Place(OrbitalHelper& helper);
    void DestroyBlades();

    bool reportedBroken_ = false;
};
