// What a collision sensor knows of one collider it touches: where (Point, in world space), how far
// from the sensor (Distance), which way the surface faces (Normal) and which collider it is. A
// sensor keeps one record per touched collider and updates it in place while the touch lasts; the
// record handed to its enter and exit callbacks is that record. CollisionEvent is the callback
// list of the sensors' enter and exit events.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/BoundCallList.h"

struct CollisionData {
    eng::Vec3 Point;
    float Distance = 0;
    eng::Vec3 Normal;
    eng::Handle<eng::Collider> OtherCollider;

    static void Describe(eng::TypeInfo<CollisionData>& t);
};

using CollisionEvent = eng::BoundCallList<CollisionData>;
