// A collision sensor that casts each physics step and tracks at most one collider: the one its cast
// hits.
//
// The cast: in Default mode from the sensor along its forward direction, MaxDistance long; in
// TrackDeltaPosition mode along the sensor's own movement since the last step (a sensor that did not
// move hits nothing). A sphere of radius Thickness when that is above 0, else a thin ray, against
// Mask with TriggerOption. A hit on the tracked collider updates its record; a hit on another one,
// or no hit, is an exit of the tracked collider (if any) followed by an enter of the new one (if
// any), in that order. HitShot, when set, marks the hit point, facing as DirectionMode says, and is
// hidden while nothing is hit.
//
// Enabling sets LastPosition to the present position. Disabling hides HitShot, forgets the last hit
// and ends the tracked touch with its exit call first (so that reactions wired to the exit, a
// continuous health change, stop too); a sensor being destroyed drops it without calls.
#pragma once

#include "avatar/objects/ObjectCollisionPhysics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneObject.h"

enum class CastMode { Default = 0, TrackDeltaPosition = 1 };
enum class HitDirectionMode { SameAsTransform = 0, AlongsideNormal = 1, Reflect = 2 };

class ObjectRaycastPhysics final : public ObjectCollisionPhysics {
public:
    eng::LayerMask Mask = eng::LayerMask::All();
    eng::TriggerOption TriggerOption = eng::TriggerOption::UseGlobal;
    float Thickness = 0;
    float MaxDistance = 50;
    CastMode Mode = CastMode::Default;
    eng::Handle<eng::SceneObject> HitShot;
    HitDirectionMode DirectionMode = HitDirectionMode::SameAsTransform;
    eng::Vec3 LastPosition;
    // The last cast's result; its collider is empty when the cast hit nothing.
    CollisionData hit;

    ObjectRaycastPhysics() = default;
    ObjectRaycastPhysics(const ObjectRaycastPhysics& other);

    // The last hit's distance, or MaxDistance when the last cast hit nothing.
    float Distance() const { return hit.OtherCollider ? hit.Distance : MaxDistance; }

    static void Describe(eng::TypeInfo<ObjectRaycastPhysics>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    void Cast();
    void PlaceHitShot();
};
