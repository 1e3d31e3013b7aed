// Internal to engine/physics: the world's Bullet objects and bookkeeping, shared by the world,
// body, collider and joint sources. Never included outside this folder.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPairTable.h"
#include "engine/physics/CrowdBroadphase.h"
#include "engine/physics/CrowdSeparation.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

class Joint;

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Structure.
    void QueueCollider(Collider& c);
    void QueueBody(RigidBody& b);
    void QueueJoint(Joint& j);
    bool HasPending() const {
        return !pendingColliders.empty() || !pendingBodies.empty() || !pendingJoints.empty();
    }
    void Flush();
    void PlaceCollider(Collider& c);
    void BuildOwnObject(Collider& c, RigidBody* owner);
    void BuildBody(RigidBody& b);
    void RemoveBody(RigidBody& b, bool destroyed);
    void DetachCollider(Collider& c);
    void RemoveObject(PhysicsObject* o);
    void AddToWorld(PhysicsObject* o);
    // Takes the object out of the broadphase, or out of the pickup list.
    void Unlist(PhysicsObject* o);
    void ReAdd(PhysicsObject* o);
    void Register(PhysicsObject* o);
    void RemoveJointConstraints(RigidBody& b);
    void BuildJoint(Joint& j);
    void ReleaseJoint(Joint& j);
    static RigidBody* FindOwner(const Collider& c);
    uint32_t MaskOf(int layer) const { return layerMasks[layer & 31]; }

    // Stepping.
    // Teleports objects whose transforms were written. `forQueries`: also refresh the broadphase
    // bounds of moved bodies now (a step does that itself).
    void Sync(bool forQueries = false);
    void WriteBack();
    void ScanContacts(uint64_t step);
    // The bodies that may touch pickups, rebuilt after membership or layer changes.
    const std::vector<PhysicsObject*>& PickupToucherList();
    // Keeps the crowd bodies apart before a step (PhysicsSettings::crowdLayers).
    void SeparateCrowd(float step);
    bool InCrowd(const PhysicsObject& o) const {
        return owner.settings_.crowdLayers.bits && IsCrowdMember(o, owner.settings_.crowdLayers.bits);
    }
    void Deliver();
    void CheckJoints();

    // Queries.
    struct SparseList {
        uint32_t mask = 0;
        bool triggers = false;
        bool used = false;
        bool sparse = false;
        uint64_t membership = 0;
        uint64_t layerChanges = 0;
        std::vector<PhysicsObject*> objects;
        // The objects' broadphase bounds side by side, read again when poses may have changed.
        uint64_t boundsEpoch = ~0ull;
        std::vector<btVector3> boundsMin, boundsMax;
    };
    // The few objects a query over `mask` can meet, when there are few (a ground probe whose layers
    // hold a handful of static pieces among a crowd of bodies): testing them directly beats walking the
    // broadphase through the crowd. Null when the layers hold too many objects. The list is rebuilt
    // after objects enter or leave the world or any object changes layer; its bounds are current.
    const SparseList* SparseCandidates(LayerMask mask, bool triggers);
    bool HitTriggers(TriggerOption t) const {
        return t == TriggerOption::Collide ||
               (t == TriggerOption::UseGlobal && owner.settings_.queriesHitTriggers);
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    CrowdBroadphase broadphase;  // crowd members in a tree of their own, never collided with itself
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    std::unique_ptr<btOverlapFilterCallback> filter;

    uint32_t layerMasks[32];
    std::vector<PhysicsObject*> objects;  // owned
    std::vector<PhysicsObject*> pickups;  // static triggers out of the broadphase (not owned here)
    struct {
        uint64_t membership = ~0ull;
        uint64_t layerChanges = ~0ull;
        std::vector<PhysicsObject*> bodies;
    } pickupTouchers;
    struct {
        uint64_t membership = ~0ull;
        std::vector<PhysicsObject*> bodies;
        CrowdSeparation separation;
    } crowd;
    std::vector<Handle<Collider>> pendingColliders;
    std::vector<Handle<RigidBody>> pendingBodies;
    std::vector<Handle<Joint>> pendingJoints;
    // Joints whose bodies are not in the world (one of them disabled): built again when they return.
    std::vector<Handle<Joint>> waitingJoints;
    std::vector<Joint*> joints;                // built joints
    std::vector<btCollisionShape*> graveyard;  // shapes Bullet may still point at until the next flush
    uint32_t nextSerial = 1;
    uint64_t membership = 0;  // bumped whenever an object enters or leaves the world
    SparseList sparseLists[4];
    // Bumped whenever broadphase bounds may have changed: a sync, a step, a structural flush.
    uint64_t poseEpoch = 0;
    int nextSparseList = 0;
    int ignoreCount = 0;

    // Calls fn(o) for every pickup a query over `mask` may meet.
    template <class Fn>
    void ForPickups(LayerMask mask, bool triggers, Fn&& fn) {
        if (!triggers || !(mask.bits & owner.settings_.pickupLayers.bits)) return;
        for (PhysicsObject* o : pickups)
            if (mask.Contains(o->layer)) fn(o);
    }

    // Contact events.
    enum EventKind : uint8_t { kEnter, kStay, kExit };
    struct Event {
        EventKind kind;
        Handle<Collider> a, b;
        ContactPoint points[Collision::kMaxContacts];  // seen from a
        int pointCount = 0;
        Vec3 impulseOnA;
    };
    ContactPairTable pairs;
    std::vector<Event> triggerEvents, collisionEvents;
    size_t triggerCount = 0, collisionCount = 0;
    bool delivering = false;
    bool flushing = false;
};

// The world of the current engine, or null when none exists yet (no creation).
PhysicsWorld::Impl* CurrentWorldImpl();

}  // namespace eng
