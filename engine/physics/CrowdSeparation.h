// Internal to engine/physics: the light contact model of crowd layers (PhysicsSettings::crowdLayers).
//
// A crowd member is a dynamic body of one collider, a sphere or a capsule standing up, at the body's
// centre of mass, on a crowd layer, without ignored pairs. Two members never form a Bullet pair;
// instead, before each step, members whose shapes overlap, seen as upright cylinders (the shape's
// radius, its vertical extent), are kept apart in the ground plane: their approaching velocities
// are removed (frictionless, inelastic, by mass) and a share of the overlap is undone by moving them.
// Pairs are found through a hashed grid over the members, so a packed crowd of thousands costs a
// fraction of what a Bullet contact per touching pair costs. A large crowd looks for its pairs and
// writes its bodies back on the engine's worker pool; the outcome does not depend on the threads. Members
// meet everything else (the ground, walls, other bodies, triggers, queries) as ordinary bodies. Two members
// raise no contact events with each other.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/BulletBridge.h"

namespace eng {

// Whether the object takes part in the crowd model of the given layers.
inline bool IsCrowdMember(const PhysicsObject& o, uint32_t crowdLayers) {
    if (!(crowdLayers >> (o.layer & 31) & 1u)) return false;
    if (o.kind != PhysicsObject::kDynamic || !o.isBody() || !o.collider || o.compound || o.trigger ||
        o.hasIgnores || !o.detect)
        return false;
    const btCollisionShape* s = o.co->getCollisionShape();
    const int type = s->getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE ||
           (type == CAPSULE_SHAPE_PROXYTYPE && static_cast<const btCapsuleShape*>(s)->getUpAxis() == 1);
}

class CrowdSeparation {
public:
    // Separates the overlapping members of `members` (all crowd members, in a stable order) for a
    // step of `dt` seconds. `layerMasks` is the world's layer matrix: members on layers that do not
    // meet pass through each other. Allocates only while the crowd grows.
    void Run(const std::vector<PhysicsObject*>& members, const uint32_t* layerMasks, float dt,
             int iterations);

    // Pairs found overlapping by the last run (for tests and tools).
    size_t lastPairCount() const { return pairs_.size(); }

private:
    struct Member {
        btRigidBody* rb;
        float x, z, bottom, top, radius, invMass;
        float vx, vz;    // predicted velocity in the plane: this step's forces included
        float dvx, dvz;  // the separation's velocity change
        float px, pz;    // the separation's displacement
        int32_t cx, cz;  // grid cell
        uint8_t layer;
    };
    struct Pair {
        uint32_t a, b;  // members, in grid order
        float nx, nz;   // unit, from a to b
        float depth;
        float impulse;  // accumulated
        float mass;     // 1 / (invMass a + invMass b)
        float share;    // a's share of a displacement: invMass a * mass
    };
    std::vector<Member> gathered_;  // in the caller's order
    std::vector<Member> members_;   // in grid order: a cell's members side by side
    // The pairs of buckets [from, to) in walk order, into `out` (cleared first).
    void FindPairs(uint32_t from, uint32_t to, uint32_t mask, const uint32_t* layerMasks,
                   std::vector<Pair>& out) const;
    // Hands a member's velocity change and displacement (capped at half its radius) to its body.
    static void WriteBack(Member& m);

    std::vector<Pair> pairs_;
    std::vector<std::vector<Pair>> stretchPairs_;  // per stretch of buckets, joined into pairs_
    std::vector<uint32_t> bucketStart_, fill_;
};

}  // namespace eng
