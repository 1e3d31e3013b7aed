/*
 * Runs the physics scene on Bullet: it turns colliders, bodies and joints into Bullet objects,
 * steps them, writes poses back to the transforms and answers casts and overlap queries. Changes
 * are queued, and Flush works them off as colliders, then bodies, then joints, because each stage
 * can queue work for the next. A step then syncs moved transforms, simulates, writes back,
 * collects contacts and delivers events, in that order. Pickups, static triggers on chosen layers,
 * stay outside the Bullet world and are tested separately. The counters membership and poseEpoch
 * tell the cached lists when they are stale.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ComponentEvents.h"
#include "engine/scene/Engine.h"

namespace eng {

namespace {

// Caps the length of casts so that an infinite distance still gives a finite end point; infinite
// coordinates would turn the fractions and box tests into NaN.
constexpr float kMaxCastDistance = 1e6f;
// Bullet's ray test against convex shapes misses a surface when the ray starts inside the shape's
// collision margin (a few centimetres in front of a box face, say). Rays therefore start this far
// behind their origin, and hits behind the origin are dropped.
constexpr float kRayBackOff = 0.1f;

// The user pointer is set by BuildBody and BuildOwnObject. The temporary probe of an overlap query
// has none, so callers must expect null.
PhysicsObject* ObjectOf(const btCollisionObject* co) {
    return co ? static_cast<PhysicsObject*>(co->getUserPointer()) : nullptr;
}

// The pair filter: layers, then who may meet whom (see PhysicsWorld.h).
struct PairFilter final : btOverlapFilterCallback {
    const PhysicsWorld::Impl* impl;
    explicit PairFilter(const PhysicsWorld::Impl* i) : impl(i) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions have to agree: each side's layer bit must be in the other side's mask.
        // An object on layer 3 has group 8, so the other mask needs bit 3 set.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const PhysicsObject* a = ObjectOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const PhysicsObject* b = ObjectOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // An object that carries no PhysicsObject is judged by its layers alone.
        if (!a || !b) return true;
        return Meet(a, b);
    }

    // Whether two of the world's objects on colliding layers may touch.
    static bool Meet(const PhysicsObject* a, const PhysicsObject* b) {
        // Two objects without a body never meet, which also covers a static trigger lying in
        // static ground. It also means that equal body pointers further down belong to one real
        // body.
        if (!a->body && !b->body) return false;
        // A body whose colliders are all off has nothing to touch with.
        if (a->co->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
            b->co->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
            return false;
        // Keeps a body apart from its own attached triggers, which are separate Bullet objects
        // with the same body.
        if (a->body == b->body) return false;
        if (!a->detect || !b->detect) return false;
        // Solid pairs need a dynamic side, since neither a kinematic nor a static object can be
        // pushed. Triggers skip this test and the static one below it, so a kinematic body still
        // sets off a trigger.
        if (!a->trigger && !b->trigger) {
            if (a->kind != PhysicsObject::kDynamic && b->kind != PhysicsObject::kDynamic) return false;
            if ((a->ignoreStatic && b->kind == PhysicsObject::kStatic) ||
                (b->ignoreStatic && a->kind == PhysicsObject::kStatic))
                return false;
        }
        // Either collider may be the one that holds the ignore entry, so both directions are
        // asked. The flags spare the list walk for the common case without entries.
        if (a->hasIgnores || b->hasIgnores) return !Ignored(a, b) && !Ignored(b, a);
        return true;
    }

    // Works on whole objects: when one collider of a compound ignores any collider of the other
    // object, the entire pair is dropped. If a body has colliders A and B and A ignores C, B does
    // not meet C's object either.
    static bool Ignored(const PhysicsObject* a, const PhysicsObject* b) {
        auto check = [&](const Collider* c) {
            if (!c) return false;
            for (const auto& h : c->ignoredColliders())
                if (const Collider* o = h.get(); o && o->physicsObject() == b) return true;
            return false;
        };
        // An object fills either its single collider or its children, so at most one of the two
        // checks finds something; null entries are passed over.
        if (check(a->collider)) return true;
        for (const Collider* c : a->children)
            if (check(c)) return true;
        return false;
    }
};

// Gives the world pose of a collider whose centre is offset in local space. The offset goes
// through the whole transform; a zero centre skips that work and takes the position as it is.
void PoseWithOffset(const Transform& t, const Vec3& center, Vec3& p, Quat& r) {
    r = t.rotation();
    p = center == Vec3{} ? t.position() : t.TransformPoint(center);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    // Until SetLayerCollision clears a bit, each layer collides with each of the 32 layers, itself
    // included.
    std::fill(std::begin(layerMasks), std::end(layerMasks), 0xFFFFFFFFu);
    // Bullet is handed a raw pointer to the filter, so Impl keeps ownership for as long as the
    // world uses it.
    filter = std::make_unique<PairFilter>(this);
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    // Static geometry does not move unless the world teleports it (and then updates it).
    world.setForceUpdateAllAabbs(false);
    // Whether a body is a crowd member is read when it enters the broadphase; every change that
    // matters (layer, shape, kind, ignored pairs, the crowd layers) makes it enter again.
    broadphase.setCrowdTest(
        [](const void* impl, const btCollisionObject* co) {
            const PhysicsObject* o = ObjectOf(co);
            return o != nullptr && static_cast<const Impl*>(impl)->InCrowd(*o);
        },
        this);
}

// The order matters: joints go first because their constraints refer to bodies, then the objects,
// and the shapes last because the collision objects point at them.
PhysicsWorld::Impl::~Impl() {
    // Releasing erases from the list, so walk it from the back.
    while (!joints.empty()) {
        Joint* j = joints.back();
        ReleaseJoint(*j);
        // ReleaseJoint is expected to take the joint off the list. If it is still at the back, it
        // is removed here, or the loop would not end.
        if (!joints.empty() && joints.back() == j) joints.pop_back();
    }
    while (!objects.empty()) RemoveObject(objects.back());
    // Runs after the objects are gone, because RemoveObject puts their compounds into this list.
    for (btCollisionShape* s : graveyard) delete s;
}

// Returns null when there is no engine or no physics world yet, and does not create one, unlike
// PhysicsWorld::Get.
PhysicsWorld::Impl* CurrentWorldImpl() {
    Engine* e = Engine::CurrentOrNull();
    PhysicsWorld* w = e ? e->GetSystem<PhysicsWorld>() : nullptr;
    return w ? w->impl_.get() : nullptr;
}

// Walks from the collider's own object towards the root, so the nearest body wins: a wheel under a
// car under a platform belongs to the car. A body that is disabled still counts as the owner, and
// PlaceCollider deals with that; a body being destroyed is passed over.
RigidBody* PhysicsWorld::Impl::FindOwner(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& k : t->object().components())
            if (auto* b = dynamic_cast<RigidBody*>(k.get()); b && !b->isBeingDestroyed()) return b;
    }
    return nullptr;
}

// The flag makes repeated changes between two flushes cost one rebuild. The list holds handles, so
// a collider destroyed while it waits turns to null and is skipped.
void PhysicsWorld::Impl::QueueCollider(Collider& c) {
    if (c.queued_) return;
    c.queued_ = true;
    pendingColliders.emplace_back(&c);
}

// One flush can ask for the same body many times, once for each of its colliders; the flag reduces
// that to a single BuildBody.
void PhysicsWorld::Impl::QueueBody(RigidBody& b) {
    if (b.queued_) return;
    b.queued_ = true;
    pendingBodies.emplace_back(&b);
}

// BuildBody calls this for the joints that touch a rebuilt body, so joints are often queued in the
// middle of a flush and built at its end.
void PhysicsWorld::Impl::QueueJoint(Joint& j) {
    if (j.queued_) return;
    j.queued_ = true;
    pendingJoints.emplace_back(&j);
}

void PhysicsWorld::Impl::Flush() {
    // A flush requested by code that runs inside a flush returns at once. The loops below still
    // pick up whatever was added to the lists they have not finished.
    if (flushing) return;
    // Building changes bounds, so the bounds cached for ray tests have to be read again.
    if (HasPending()) ++poseEpoch;
    flushing = true;
    // Indexed and checked against the current size on each turn, because the work in these loops
    // can append to the lists, which would invalidate iterators.
    for (size_t i = 0; i < pendingColliders.size(); ++i)
        if (Collider* c = pendingColliders[i].get()) {
            // Cleared before the work, so that a change made while the collider is being placed
            // can queue it again.
            c->queued_ = false;
            PlaceCollider(*c);
        }
    pendingColliders.clear();
    // Comes after the colliders, since PlaceCollider queues the owning bodies. A body that loses a
    // collider to another one during BuildBody is appended here and rebuilt in the same pass.
    for (size_t i = 0; i < pendingBodies.size(); ++i)
        if (RigidBody* b = pendingBodies[i].get()) {
            b->queued_ = false;
            BuildBody(*b);
        }
    pendingBodies.clear();
    // Joints take their frames from the bodies' poses: bring teleports of this frame in first.
    if (!pendingJoints.empty()) Sync();
    for (size_t i = 0; i < pendingJoints.size(); ++i)
        if (Joint* j = pendingJoints[i].get()) {
            j->queued_ = false;
            BuildJoint(*j);
        }
    pendingJoints.clear();
    // Replaced shapes are deleted at this point because by now the rebuilt objects point at their
    // new ones. Deleting them at the moment of replacement would leave Bullet objects with
    // dangling shape pointers.
    for (btCollisionShape* s : graveyard) delete s;
    graveyard.clear();
    flushing = false;
}

// Stores the object's position in the list with the object, which lets RemoveObject take it out
// without a search.
void PhysicsWorld::Impl::Register(PhysicsObject* o) {
    o->index = static_cast<uint32_t>(objects.size());
    objects.push_back(o);
}

// Enters the object into Bullet or into the pickup list, and remembers the layer it was entered
// with so that Sync can notice a later change. The group is a single bit: layer 5 gives 0x20.
void PhysicsWorld::Impl::AddToWorld(PhysicsObject* o) {
    int layer = o->transform->object().layer();
    o->layer = static_cast<uint8_t>(layer);
    int group = static_cast<int>(1u << layer);
    int mask = static_cast<int>(MaskOf(layer));
    // Marks the cached lists of ray candidates, pickup touchers and crowd members as stale.
    ++membership;
    // A static trigger without a body on a pickup layer gets no broadphase entry, which keeps
    // large numbers of them out of Bullet's pair finding. ScanContacts and the queries have to
    // visit them by themselves.
    if (o->kind == PhysicsObject::kStatic && o->trigger && !o->body &&
        owner.settings_.pickupLayers.Contains(layer)) {
        o->pickup = true;
        pickups.push_back(o);
        return;
    }
    // A body must enter as a rigid body or Bullet would not simulate it; attached triggers and
    // static colliders are plain collision objects.
    if (o->isBody())
        world.addRigidBody(static_cast<btRigidBody*>(o->co), group, mask);
    else
        world.addCollisionObject(o->co, group, mask);
}

// The counterpart of AddToWorld. It goes by the pickup flag and not by the current layer, because
// the layer may have changed since the object was entered. The object stays in the main list.
void PhysicsWorld::Impl::Unlist(PhysicsObject* o) {
    if (o->pickup) {
        o->pickup = false;
        pickups.erase(std::find(pickups.begin(), pickups.end(), o));
    } else if (o->isBody()) {
        world.removeRigidBody(static_cast<btRigidBody*>(o->co));
    } else {
        world.removeCollisionObject(o->co);
    }
}

// Bullet reads group and mask when an object is added, so a new layer or filter takes effect by
// leaving and entering again. The main list is not touched, so callers can do this while walking
// it.
void PhysicsWorld::Impl::ReAdd(PhysicsObject* o) {
    Unlist(o);
    AddToWorld(o);
}

// Fills the gap with the last object: removing index 1 from A, B, C, D leaves A, D, C, and D's
// index becomes 1. The object is deleted here, so DetachCollider and RemoveBody first clear the
// pointers that lead to it.
void PhysicsWorld::Impl::RemoveObject(PhysicsObject* o) {
    ++membership;
    Unlist(o);
    uint32_t i = o->index;
    objects[i] = objects.back();
    objects[i]->index = i;
    objects.pop_back();
    // The compound is not deleted on the spot; it waits for the end of the next flush like the
    // other replaced shapes.
    if (o->compound) graveyard.push_back(o->compound);
    delete o->co;
    delete o;
}

// Takes a collider out of the world. A collider with an object of its own loses that object; a
// member of a body leaves the body in place but queues it for a rebuild.
void PhysicsWorld::Impl::DetachCollider(Collider& c) {
    PhysicsObject* o = c.object_;
    if (!o) return;
    c.object_ = nullptr;
    c.childIndex_ = -1;
    if (c.shape_) graveyard.push_back(c.shape_);
    c.shape_ = nullptr;
    if (o->isBody()) {
        // Part of a body: the body is rebuilt without it before Bullet looks at it again.
        if (o->collider == &c) o->collider = nullptr;
        // The slot is set to null and not erased, so the remaining colliders keep their places
        // until the rebuild.
        for (Collider*& k : o->children)
            if (k == &c) k = nullptr;
        // The old shape still contains the removed collider, so the body gets the empty shape in
        // the meantime. PairFilter::Meet turns such a body away.
        o->co->setCollisionShape(&emptyShape);
        if (o->compound) {
            graveyard.push_back(o->compound);
            o->compound = nullptr;
        }
        QueueBody(*o->body);
        return;
    }
    // An attached trigger is also listed with its body's object. Without this, RemoveBody would
    // later walk over a deleted object.
    if (o->body && o->body->object_) {
        auto& att = o->body->object_->attached;
        att.erase(std::remove(att.begin(), att.end(), o), att.end());
    }
    RemoveObject(o);
}

// Decides what a collider becomes: nothing when it is off, a static object when it has no body, an
// object that follows the body when it is a trigger, or else a part of the body's own shape.
void PhysicsWorld::Impl::PlaceCollider(Collider& c) {
    if (!c.isActiveAndEnabled() || c.isBeingDestroyed()) {
        DetachCollider(c);
        return;
    }
    // A collider that must be static is treated as having no owner, even when a body sits above
    // it.
    RigidBody* owner = c.staticOnly() ? nullptr : FindOwner(c);
    if (!owner) {
        BuildOwnObject(c, nullptr);
        return;
    }
    bool ownerLive = owner->isActiveAndEnabled();
    // The trigger needs the body's object to attach to. If the body is not built yet, the body is
    // queued, and BuildBody finds the trigger on its own.
    if (c.isTrigger_) {
        if (ownerLive && owner->object_) {
            BuildOwnObject(c, owner);
        } else {
            DetachCollider(c);
            if (ownerLive) QueueBody(*owner);  // builds its triggers once it exists
        }
        return;
    }
    // A solid collider that used to stand alone, as static geometry or as a trigger, gives up its
    // object before the body takes it in. One that is already a member stays until the rebuild
    // replaces it.
    if (c.object_ && !c.object_->isBody()) DetachCollider(c);
    // With a disabled owner nothing is queued, so the collider stays out of the world until the
    // body returns.
    if (ownerLive) QueueBody(*owner);
}

void PhysicsWorld::Impl::BuildOwnObject(Collider& c, RigidBody* owner) {
    // A rebuild of a collider already in the world (new size, material, a body setting) keeps its
    // touches; entering the world, a new owner or a changed trigger flag starts new ones.
    const bool keepTouches =
        c.object_ != nullptr && c.object_->body == owner && c.object_->trigger == c.isTrigger_;
    // Must follow the test above, because detaching clears the object that the test looks at.
    DetachCollider(c);
    auto* o = new PhysicsObject();
    o->collider = &c;
    o->body = owner;
    o->transform = &c.transform();
    o->trigger = c.isTrigger_;
    o->kind = !owner ? PhysicsObject::kStatic
                     : (owner->isKinematic_ ? PhysicsObject::kKinematic : PhysicsObject::kDynamic);
    if (owner) o->detect = owner->detectCollisions_;
    o->hasIgnores = !c.ignored_.empty();
    // The scale is built into the shape, so a later change of scale needs a new shape and not just
    // a new pose.
    c.shape_ = c.BuildShape(o->transform->lossyScale());
    o->co = new btCollisionObject();
    o->co->setCollisionShape(c.shape_);
    o->co->setUserPointer(o);
    Vec3 p;
    Quat r;
    PoseWithOffset(*o->transform, c.center_, p, r);
    o->co->setWorldTransform(ToBt(p, r));
    // Setting the interpolation pose to the same value keeps Bullet from seeing a jump from the
    // origin as motion.
    o->co->setInterpolationWorldTransform(o->co->getWorldTransform());
    // Records the transform's own position, without the centre offset, because that is what Sync
    // compares against.
    o->lastPosition = o->transform->position();
    o->lastRotation = o->transform->rotation();
    const PhysicsMaterial* m = c.sharedMaterial_ ? c.sharedMaterial_.get() : nullptr;
    // The private copy of the material wins over the shared one. With neither, the values 0.6 and
    // 0 match the defaults of PhysicsMaterial.
    if (c.ownMaterial_) m = c.ownMaterial_.get();
    o->co->setFriction(m ? m->friction : 0.6f);
    o->co->setRestitution(m ? m->bounciness : 0.0f);
    int flags = 0;
    // Contacts are still found and reported, but the solver does not push on them.
    if (o->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a body is moved by its transform and not by forces, so Bullet sees it as
    // kinematic even when the body is dynamic. It is kept awake because Bullet skips a pair in
    // which both sides sleep.
    if (owner) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o->co->forceActivationState(DISABLE_DEACTIVATION);
        if (owner->object_) owner->object_->attached.push_back(o);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // A static object has nothing to simulate, so it rests from the start; the other side of a
        // pair has to be awake for contacts to be computed.
        o->co->forceActivationState(ISLAND_SLEEPING);
    }
    o->co->setCollisionFlags(flags);
    c.object_ = o;
    // ScanContacts compares serials, so a new number makes the old touches end without an exit and
    // lets the next contact count as an enter.
    if (!keepTouches) c.serial_ = nextSerial++;
    Register(o);
    AddToWorld(o);
}

// Rebuilds a body from scratch out of the hierarchy: it gathers the colliders, replaces the shape,
// applies the settings and enters the world again. An existing Bullet body is reused, which
// preserves its velocity across the rebuild.
void PhysicsWorld::Impl::BuildBody(RigidBody& b) {
    if (!b.isActiveAndEnabled() || b.isBeingDestroyed()) {
        RemoveBody(b, false);
        return;
    }
    // Gather the solid colliders of the body and the triggers that follow it.
    std::vector<Collider*> solids, triggers;
    // A stack walk over the body's object and its descendants, in hierarchy order.
    std::vector<Transform*> stack{&b.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& so = t->object();
        // An inactive object ends the walk here, and nothing below it is visited.
        if (!so.activeInHierarchy()) continue;
        // A child with a live body of its own owns its colliders and everything below it, so the
        // branch is left to that body. A body that is being destroyed does not claim the branch.
        if (t != &b.transform() && so.GetComponent<RigidBody>()) {
            bool other = false;
            for (const auto& k : so.components())
                if (auto* rb = dynamic_cast<RigidBody*>(k.get()); rb && !rb->isBeingDestroyed()) other = true;
            if (other) continue;
        }
        for (const auto& k : so.components()) {
            auto* c = dynamic_cast<Collider*>(k.get());
            if (!c || !c->isActiveAndEnabled() || c->isBeingDestroyed() || c->staticOnly()) continue;
            (c->isTrigger_ ? triggers : solids).push_back(c);
        }
        // Pushed in reverse so that the first child is popped first. The order decides the child
        // indices of the compound and which material is found first.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }

    PhysicsObject* o = b.object_;
    bool fresh = o == nullptr;
    if (fresh) {
        o = new PhysicsObject();
        o->body = &b;
        o->transform = &b.transform();
        // Mass 1 and the empty shape are starting values; the shape is set further down and
        // ApplySettings runs after it.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape);
        auto* rb = new btRigidBody(info);
        rb->setUserPointer(o);
        o->co = rb;
        b.object_ = o;
        Register(o);
    } else {
        ++membership;
        // The body leaves the world before its shape changes and comes back at the end through
        // AddToWorld, which gives Bullet fresh bounds and filter bits.
        world.removeRigidBody(static_cast<btRigidBody*>(o->co));
    }
    auto* rb = static_cast<btRigidBody*>(o->co);

    // Former members that are no longer part of the body.
    auto keep = [&](Collider* c) { return std::find(solids.begin(), solids.end(), c) != solids.end(); };
    // Frees a former member's shape and link. The check against this object matters because the
    // collider may already belong to a different one.
    auto drop = [&](Collider* c) {
        if (c && !keep(c) && c->object_ == o) {
            c->object_ = nullptr;
            if (c->shape_) graveyard.push_back(c->shape_);
            c->shape_ = nullptr;
        }
    };
    drop(o->collider);
    for (Collider* c : o->children) drop(c);
    if (o->compound) graveyard.push_back(o->compound);
    o->compound = nullptr;
    o->collider = nullptr;
    o->children.clear();

    Vec3 objPos = b.transform().position();
    Quat rot = b.transform().rotation();
    // Bullet puts a body's origin at its centre of mass. An object at height 1 with a centre of
    // mass at -0.5 gets a body frame at height 0.5. The offset is rotated but not scaled.
    Vec3 bodyPos = objPos + rot * b.centerOfMass_;
    btTransform bodyFrame = ToBt(bodyPos, rot);
    // Turns world poses of colliders into poses relative to the body, for the compound's children.
    btTransform toBody = bodyFrame.inverse();

    btCollisionShape* shape = &emptyShape;
    const PhysicsMaterial* material = nullptr;
    for (Collider* c : solids) {
        // A collider taken over from another object leaves it first. If that was another body, the
        // detach queues it for its own rebuild.
        if (c->object_ && c->object_ != o) DetachCollider(*c);
        if (c->object_ != o) c->serial_ = nextSerial++;  // a new member starts new touches
        if (c->shape_) graveyard.push_back(c->shape_);
        c->shape_ = c->BuildShape(c->transform().lossyScale());
        c->object_ = o;
        // Bullet keeps one friction and one restitution for the whole object, so the first
        // collider with a material decides for all of them. Colliders without one are passed over.
        if (!material) material = c->ownMaterial_ ? c->ownMaterial_.get() : c->sharedMaterial_.get();
    }
    // A lone collider on the body's own object whose centre is the body's centre of mass is the
    // body's shape as it stands; anything else goes into a compound with the offsets.
    const auto atBodyFrame = [&](const Collider& c) {
        if (&c.object() != &b.object()) return false;
        if (c.center_ == Vec3{} && b.centerOfMass_ == Vec3{}) return true;
        Vec3 p;
        Quat r;
        PoseWithOffset(c.transform(), c.center_, p, r);
        // The limit is on the squared distance: 1e-10 means within 1e-5 units. The rotation needs
        // no check, because both are on the same object.
        return (p - bodyPos).sqrMagnitude() < 1e-10f;
    };
    // The single shape avoids the cost of a compound. The collider's index of -1 marks it as not
    // being a child.
    if (solids.size() == 1 && atBodyFrame(*solids[0])) {
        o->collider = solids[0];
        solids[0]->childIndex_ = -1;
        shape = solids[0]->shape_;
    } else if (!solids.empty()) {
        o->compound = new btCompoundShape(true, static_cast<int>(solids.size()));
        for (size_t i = 0; i < solids.size(); ++i) {
            Collider* c = solids[i];
            Vec3 p;
            Quat r;
            PoseWithOffset(c->transform(), c->center_, p, r);
            // The collider's index, its place in the children list and its place in the compound
            // are all the same number i, which is how a contact's child index leads back to the
            // collider.
            o->compound->addChildShape(toBody * ToBt(p, r), c->shape_);
            c->childIndex_ = static_cast<int>(i);
            o->children.push_back(c);
        }
        shape = o->compound;
    }
    o->hasIgnores = false;
    for (Collider* c : solids) o->hasIgnores |= !c->ignored_.empty();
    rb->setCollisionShape(shape);
    rb->setFriction(material ? material->friction : 0.6f);
    rb->setRestitution(material ? material->bounciness : 0.0f);
    rb->setWorldTransform(bodyFrame);
    rb->setInterpolationWorldTransform(bodyFrame);
    o->lastPosition = objPos;
    o->lastRotation = rot;
    // Comes after the shape and the pose and before AddToWorld, which reads the object's kind and
    // collision filters.
    b.ApplySettings();
    // A new Bullet body starts with the velocity that RemoveBody saved or that was set while no
    // object existed. A reused one still has its own.
    if (fresh) {
        rb->setLinearVelocity(ToBt(b.pendingVelocity_));
        rb->setAngularVelocity(ToBt(b.pendingAngularVelocity_));
    }
    AddToWorld(o);
    // The request holds for one build; clearing it keeps a later rebuild from putting a moving
    // body to sleep.
    if (b.sleepRequested_) {
        rb->setActivationState(ISLAND_SLEEPING);
        b.sleepRequested_ = false;
    }
    // Built last, because each trigger adds itself to the attached list of the body's object,
    // which must exist by then.
    for (Collider* t : triggers) BuildOwnObject(*t, &b);
    // Joints on this body or connected to it hold the old body frame: rebuild them.
    for (const auto& k : b.object().components())
        if (auto* j = dynamic_cast<Joint*>(k.get()); j && j->isActiveAndEnabled()) QueueJoint(*j);
    for (Joint* j : joints)
        if (j->connectedBody_.get() == &b) QueueJoint(*j);
    // Joints that waited for this body (or for the body they sit on) come back with it.
    std::erase_if(waitingJoints, [&](const Handle<Joint>& h) {
        Joint* j = h.get();
        if (!j) return true;
        // Joints that concern neither this body as their own nor as the connected one keep waiting
        // for theirs.
        if (j->connectedBody_.get() != &b && j->GetComponent<RigidBody>() != &b) return false;
        QueueJoint(*j);
        return true;
    });
}

// Takes the body and its attached triggers out of the world. With `destroyed` set, the colliders
// are queued to find a new place; otherwise they stay out and the velocity is kept for the body's
// return.
void PhysicsWorld::Impl::RemoveBody(RigidBody& b, bool destroyed) {
    PhysicsObject* o = b.object_;
    if (!o) return;
    // Constraints refer to the Bullet body, so they go before it is deleted.
    RemoveJointConstraints(b);
    auto requeue = [&](Collider* c) {
        if (!c) return;
        c->object_ = nullptr;
        if (c->shape_) graveyard.push_back(c->shape_);
        c->shape_ = nullptr;
        if (destroyed) QueueCollider(*c);  // left behind as static geometry
    };
    requeue(o->collider);
    for (Collider* c : o->children) requeue(c);
    // The list is moved out first, so the loop does not depend on the object it is taking apart.
    std::vector<PhysicsObject*> att = std::move(o->attached);
    for (PhysicsObject* t : att) {
        Collider* c = t->collider;
        c->object_ = nullptr;
        graveyard.push_back(c->shape_);
        c->shape_ = nullptr;
        RemoveObject(t);
        if (destroyed) QueueCollider(*c);
    }
    if (!destroyed) {
        // BuildBody hands these velocities to the new Bullet body when the component is enabled
        // again.
        b.pendingVelocity_ = FromBt(static_cast<btRigidBody*>(o->co)->getLinearVelocity());
        b.pendingAngularVelocity_ = FromBt(static_cast<btRigidBody*>(o->co)->getAngularVelocity());
    }
    b.object_ = nullptr;
    RemoveObject(o);
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Impl::Sync(bool forQueries) {
    // Cached bounds are read again after each sync, even when nothing turns out to have moved.
    ++poseEpoch;
    bool continuous = false;
    for (PhysicsObject* o : objects) {
        const Transform& t = *o->transform;
        // No setter tells the world about a layer change; it shows up here as a difference from
        // the layer stored by AddToWorld.
        if (t.object().layer() != o->layer) ReAdd(o);
        if (o->kind == PhysicsObject::kDynamic && o->isBody()) {
            const auto* rb = static_cast<const btRigidBody*>(o->co);
            // Kept from before the step, because the solver changes the velocity on impact.
            // BodyVelocity uses this to report the approach speed.
            o->stepVelocity = FromBt(rb->getLinearVelocity());
            continuous |= rb->getCcdMotionThreshold() > 0.0f;
        }
        Vec3 p = t.position();
        Quat r = t.rotation();
        // An exact comparison is enough: WriteBack stores the pose it wrote, so a difference means
        // that other code moved the transform.
        if (p == o->lastPosition && r == o->lastRotation) continue;
        o->lastPosition = p;
        o->lastRotation = r;
        if (o->isBody()) {
            auto* rb = static_cast<btRigidBody*>(o->co);
            // The inverse of the conversion in WriteBack: the object's position plus the rotated
            // centre of mass gives the Bullet origin.
            btTransform frame = ToBt(p + r * o->body->centerOfMass_, r);
            rb->setWorldTransform(frame);
            rb->setInterpolationWorldTransform(frame);
            // A body that was asleep has to react to its new surroundings, for instance by falling
            // when it was moved off its support.
            rb->activate();
            if (forQueries) world.updateSingleAabb(o->co);  // queries before the next step see it
        } else {
            Vec3 cp;
            Quat cr;
            PoseWithOffset(t, o->collider->center_, cp, cr);
            o->co->setWorldTransform(ToBt(cp, cr));
            o->co->setInterpolationWorldTransform(o->co->getWorldTransform());
            // Static geometry is never refreshed by a step; the rest is, unless a query comes first.
            // Pickups have no broadphase bounds: they are measured when tested.
            if (!o->pickup && (o->kind == PhysicsObject::kStatic || forQueries))
                world.updateSingleAabb(o->co);
        }
    }
    // Bullet's continuous mode sweeps every dynamic body's bounds over its predicted motion each
    // step; only bodies with continuous detection use that (contacts come from current poses), so
    // without such a body the sweep is skipped.
    world.getDispatchInfo().m_useContinuous = continuous;
}

// Copies the simulated poses back to the transforms. Sleeping bodies have not moved and are
// skipped; attached triggers are not bodies and follow their transform at the next Sync.
void PhysicsWorld::Impl::WriteBack() {
    for (PhysicsObject* o : objects) {
        if (o->kind == PhysicsObject::kStatic || !o->isBody() || !o->co->isActive()) continue;
        const btTransform& w = o->co->getWorldTransform();
        Quat r = FromBt(w.getRotation());
        Vec3 p = FromBt(w.getOrigin());
        // Takes the centre of mass offset off again: a body frame at height 0.5 with an offset of
        // -0.5 gives the object height 1.
        if (o->body->centerOfMass_ != Vec3{}) p -= r * o->body->centerOfMass_;
        if (p == o->lastPosition && r == o->lastRotation) continue;
        Transform& t = *o->transform;
        t.SetPositionAndRotation(p, r);
        if (t.parent()) {
            // Read back what the hierarchy made of it, so that the next sync sees no teleport.
            o->lastPosition = t.position();
            o->lastRotation = t.rotation();
        } else {
            o->lastPosition = p;
            o->lastRotation = r;
        }
    }
}

namespace {

// The contact hooks the components of `object` override.
uint16_t ListenedHooks(const SceneObject& object, Collider::ListenerCache& cache) {
    const auto& comps = object.components();
    const Component* last = comps.empty() ? nullptr : comps.back().get();
    // The object, its number of components and its last component serve as the key, so an
    // unchanged object costs three comparisons and no walk over its components.
    if (cache.object == &object && cache.count == comps.size() && cache.last == last) return cache.hooks;
    cache.object = &object;
    cache.count = comps.size();
    cache.last = last;
    cache.hooks = 0;
    for (const auto& k : comps) cache.hooks = static_cast<uint16_t>(cache.hooks | k->contactHooks());
    return cache.hooks;
}

}  // namespace

// Asks the same two objects that ForTargets delivers to: the collider's own and, when different,
// its body's. Each has its own cache slot. ScanContacts uses the answer to leave out touches that
// nobody listens to.
bool Collider::HasListeners(uint16_t hooks) const {
    if (ListenedHooks(object(), listeners_[0]) & hooks) return true;
    RigidBody* b = object_ ? object_->body : nullptr;
    return b && &b->object() != &object() && (ListenedHooks(b->object(), listeners_[1]) & hooks);
}

namespace {

// The first touching point of a body against one pickup: which of the body's colliders touches.
struct PickupContact final : btCollisionWorld::ContactResultCallback {
    // Needed to tell the sides apart, because Bullet may report the pair in either order.
    const btCollisionObject* body = nullptr;
    int childIndex = -2;  // -2: no touch
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        // A positive distance means the shapes are near but apart. After the first real touch the
        // remaining points are ignored, since one collider is all that is wanted.
        if (cp.getDistance() > 0.0f || childIndex != -2) return 0;
        childIndex = w0->getCollisionObject() == body ? index0 : index1;
        return 0;
    }
};

}  // namespace

// Lists the objects that could touch a pickup, so that a step does not go through all static
// geometry. The list holds until membership or some object's layer changes.
const std::vector<PhysicsObject*>& PhysicsWorld::Impl::PickupToucherList() {
    const uint64_t layers = SceneObject::layerChanges();
    auto& list = pickupTouchers;
    if (list.membership == membership && list.layerChanges == layers) return list.bodies;
    list.membership = membership;
    list.layerChanges = layers;
    list.bodies.clear();
    const uint32_t pickupLayers = owner.settings_.pickupLayers.bits;
    // Having a body is the condition, not being one, so the triggers attached to bodies are
    // included.
    for (PhysicsObject* o : objects)
        if (o->body && !o->pickup && o->co->getBroadphaseHandle() && (MaskOf(o->layer) & pickupLayers))
            list.bodies.push_back(o);
    return list.bodies;
}

// Turns this step's contacts into enter, stay and exit events by comparing them with the pairs
// known from earlier steps. It only records; Deliver calls the listeners afterwards.
void PhysicsWorld::Impl::ScanContacts(uint64_t step) {
    triggerCount = collisionCount = 0;
    // The counts say how much of each list is in use, and the lists keep their storage between
    // steps. A reused slot holds old data, so whoever takes one sets its fields.
    auto push = [](std::vector<Event>& list, size_t& count) -> Event& {
        if (count == list.size()) list.emplace_back();
        return list[count++];
    };
    // Records that two colliders touch in this step: an enter for a new pair, else a stay; null when
    // the pair was already seen in this step. The event's colliders are in serial order.
    const auto touch = [&](Collider* ca, Collider* cb, bool trigger) -> Event* {
        // Sorting by serial gives one key for a pair no matter which side comes first: serials 7
        // and 3 both ways make 3 in the high half and 7 in the low half.
        if (ca->serial_ > cb->serial_) std::swap(ca, cb);
        const uint64_t key = (static_cast<uint64_t>(ca->serial_) << 32) | cb->serial_;
        bool created = false;
        ContactPair& pair = pairs.FindOrAdd(key, created);
        if (created) {
            pair.a = ca;
            pair.b = cb;
            pair.serialA = ca->serial_;
            pair.serialB = cb->serial_;
            pair.trigger = trigger;
        } else if (pair.lastStep == step) {
            return nullptr;
        }
        // The step number marks the pair as seen; the loop at the end takes pairs with an older
        // number as ended.
        pair.lastStep = step;
        Event& e = trigger ? push(triggerEvents, triggerCount) : push(collisionEvents, collisionCount);
        e.kind = created ? kEnter : kStay;
        e.a = ca;
        e.b = cb;
        e.pointCount = 0;
        e.impulseOnA = {};
        return &e;
    };
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int pc = m->getNumContacts();
        // Bullet keeps a manifold as soon as the bounds overlap, so one without points is not a
        // touch.
        if (pc == 0) continue;
        PhysicsObject* oa = ObjectOf(m->getBody0());
        PhysicsObject* ob = ObjectOf(m->getBody1());
        if (!oa || !ob) continue;
        // The first point names the two colliders for the whole manifold.
        const btManifoldPoint& p0 = m->getContactPoint(0);
        Collider* ca = oa->ColliderAt(p0.m_index0);
        Collider* cb = ob->ColliderAt(p0.m_index1);
        if (!ca || !cb) continue;
        const bool trigger = oa->trigger || ob->trigger;
        const uint16_t hooks = trigger ? Component::kTriggerHooks : Component::kCollisionHooks;
        // A touch without listeners is not entered in the pairs. If a listener is added while the
        // touch lasts, its first event is an enter.
        if (!ca->HasListeners(hooks) && !cb->HasListeners(hooks)) continue;
        // Found out here because touch sorts its own copies of the pointers and leaves ca and cb
        // as they are.
        bool swap = ca->serial_ > cb->serial_;
        Event* e = touch(ca, cb, trigger);
        if (e == nullptr || trigger) continue;  // null: a second manifold of the same collider pair
        // Bullet's normal points from body1 toward body0; seen from `a` it points from b to a.
        float sign = swap ? -1.0f : 1.0f;
        // Points beyond the limit are left out, and their impulse is not part of the sum either.
        for (int k = 0; k < pc && k < Collision::kMaxContacts; ++k) {
            const btManifoldPoint& mp = m->getContactPoint(k);
            ContactPoint& cp = e->points[e->pointCount++];
            // The middle between the surface points of the two shapes, which differ when the
            // shapes overlap.
            cp.point = FromBt((mp.m_positionWorldOnA + mp.m_positionWorldOnB) * 0.5f);
            cp.normal = FromBt(mp.m_normalWorldOnB) * sign;
            cp.separation = mp.getDistance();
            e->impulseOnA += cp.normal * mp.getAppliedImpulse();
        }
    }
    if (!pickups.empty()) {
        // Pickups out of the broadphase: bounds first, then the exact test, per body that may touch them.
        PickupContact found;
        for (PhysicsObject* b : PickupToucherList()) {
            const uint32_t touchable = MaskOf(b->layer);
            btVector3 bMin, bMax;
            b->co->getCollisionShape()->getAabb(b->co->getWorldTransform(), bMin, bMax);
            for (PhysicsObject* t : pickups) {
                // The layer bit is tested one way only, which is enough because SetLayerCollision
                // changes both masks together. Meet then applies the same rules as for pairs in
                // the broadphase.
                if (!(touchable & (1u << t->layer)) || !PairFilter::Meet(b, t)) continue;
                btVector3 tMin, tMax;
                t->co->getCollisionShape()->getAabb(t->co->getWorldTransform(), tMin, tMax);
                if (!TestAabbAgainstAabb2(bMin, bMax, tMin, tMax)) continue;
                found.body = b->co;
                // The result object is used again for each pair, and a leftover index would hide
                // the next touch.
                found.childIndex = -2;
                world.contactPairTest(b->co, t->co, found);
                if (found.childIndex == -2) continue;
                Collider* cb = b->ColliderAt(found.childIndex);
                Collider* ct = t->collider;
                if (!cb || !ct ||
                    (!cb->HasListeners(Component::kTriggerHooks) &&
                     !ct->HasListeners(Component::kTriggerHooks)))
                    continue;
                touch(cb, ct, true);
            }
        }
    }
    // Pairs not seen this step ended; pairs whose collider left the world end silently.
    for (size_t i = pairs.size(); i-- > 0;) {
        // The walk runs from the back, so removing an entry does not make it miss one that is
        // still to be checked.
        ContactPair& pair = pairs[i];
        if (pair.lastStep == step) continue;
        Collider* a = pair.a.get();
        Collider* b = pair.b.get();
        // Serials are compared as well as pointers: a collider that left and came back has a new
        // serial, and its old touch must not produce an exit.
        bool live =
            a && b && a->object_ && b->object_ && a->serial_ == pair.serialA && b->serial_ == pair.serialB;
        if (live) {
            Event& e =
                pair.trigger ? push(triggerEvents, triggerCount) : push(collisionEvents, collisionCount);
            e.kind = kExit;
            e.a = a;
            e.b = b;
            e.pointCount = 0;
            e.impulseOnA = {};
        }
        pairs.RemoveAt(i);
    }
}

namespace {

// The body's velocity before the step's contacts were resolved (the approach speed).
Vec3 BodyVelocity(const Collider& c) {
    // Gives zero for static and kinematic objects. A trigger attached to a body takes the velocity
    // of the body's own object, since Sync records it there.
    PhysicsObject* o = c.physicsObject();
    if (!o || !o->body) return {};
    if (!o->isBody()) o = o->body->physicsObject();
    return o && o->kind == PhysicsObject::kDynamic ? o->stepVelocity : Vec3{};
}

// The object reported to listeners is the body's when there is one, so a hit on a car's wheel
// names the car.
SceneObject& OtherObjectOf(Collider& c) {
    RigidBody* b = c.attachedRigidBody();
    return b ? b->object() : c.object();
}

// The objects one side's event goes to: the collider's, then its body's when that is another.
template <class Fn>
void ForTargets(Collider& c, Fn&& fn) {
    // Both targets are held by handles taken before the first call, because a listener on the
    // first object may destroy the second.
    RigidBody* b = c.attachedRigidBody();
    Handle<SceneObject> own(&c.object());
    Handle<SceneObject> body(b && &b->object() != &c.object() ? &b->object() : nullptr);
    if (SceneObject* o = own.get()) fn(*o);
    if (SceneObject* o = body.get()) fn(*o);
}

// Velocity is the other side's minus one's own: something falling at (0, -5, 0) onto static ground
// gets (0, 5, 0).
void FillCollision(Collision& out, Collider& self, Collider& other) {
    out.collider = &other;
    out.rigidBody = other.attachedRigidBody();
    out.object = &OtherObjectOf(other);
    out.relativeVelocity = BodyVelocity(other) - BodyVelocity(self);
}

}  // namespace

// Calls the listeners, all trigger events before the collision events, and for each event side a
// before side b. Listeners may destroy or disable anything, so the handles are checked again
// before each use.
void PhysicsWorld::Impl::Deliver() {
    delivering = true;
    for (size_t i = 0; i < triggerCount; ++i) {
        const Event& e = triggerEvents[i];
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? e.a : e.b).get();
            Collider* other = (side == 0 ? e.b : e.a).get();
            // A listener earlier in this delivery may have disabled either side: its touches end
            // silently, so it hears nothing more of this step.
            if (!self || !other || !self->isInWorld() || !other->isInWorld()) break;
            ForTargets(*self, [&](SceneObject& target) {
                // Looked up again for each target, since the listener on the first target may have
                // destroyed the other collider.
                Collider* o = (side == 0 ? e.b : e.a).get();
                if (!o) return;
                if (e.kind == kEnter)
                    ComponentEvents::TriggerEnter(target, *o);
                else if (e.kind == kStay)
                    ComponentEvents::TriggerStay(target, *o);
                else
                    ComponentEvents::TriggerExit(target, *o);
            });
        }
    }
    for (size_t i = 0; i < collisionCount; ++i) {
        const Event& e = collisionEvents[i];
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? e.a : e.b).get();
            Collider* other = (side == 0 ? e.b : e.a).get();
            // A listener earlier in this delivery may have disabled either side: its touches end
            // silently, so it hears nothing more of this step.
            if (!self || !other || !self->isInWorld() || !other->isInWorld()) break;
            Collision c;
            FillCollision(c, *self, *other);
            // Normals and impulse were recorded as seen from a, so they are reversed for b.
            float sign = side == 0 ? 1.0f : -1.0f;
            c.contactCount = e.pointCount;
            for (int k = 0; k < e.pointCount; ++k) {
                c.contacts[k] = e.points[k];
                c.contacts[k].normal = e.points[k].normal * sign;
            }
            c.impulse = e.impulseOnA * sign;
            // The collision holds raw pointers to the other side, so this handle decides whether
            // it may still be passed on.
            Handle<Collider> otherHandle(other);
            ForTargets(*self, [&](SceneObject& target) {
                if (!otherHandle) return;
                if (e.kind == kEnter)
                    ComponentEvents::CollisionEnter(target, c);
                else if (e.kind == kStay)
                    ComponentEvents::CollisionStay(target, c);
                else
                    ComponentEvents::CollisionExit(target, c);
            });
        }
    }
    // Drop the handles so that the event lists keep no stale references.
    for (size_t i = 0; i < triggerCount; ++i) triggerEvents[i].a = triggerEvents[i].b = nullptr;
    for (size_t i = 0; i < collisionCount; ++i) collisionEvents[i].a = collisionEvents[i].b = nullptr;
    triggerCount = collisionCount = 0;
    delivering = false;
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    // The settings start with their defaults, and the setters carry them into Bullet, so the two
    // agree from the beginning.
    setGravity(settings_.gravity);
    setSolverIterations(settings_.solverIterations);
    setSplitImpulse(settings_.splitImpulse);
}

// Defined here because the owning pointer needs the complete Impl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Creates the world on first use, so it needs a current engine. CurrentWorldImpl is the variant
// that leaves things as they are.
PhysicsWorld& PhysicsWorld::Get() {
    Engine& e = Engine::Current();
    if (PhysicsWorld* w = e.GetSystem<PhysicsWorld>()) return *w;
    return e.AddSystem<PhysicsWorld>();
}

void PhysicsWorld::setGravity(const Vec3& g) {
    settings_.gravity = g;
    impl_->world.setGravity(ToBt(g));
    // Bodies copy the world's gravity when added; refresh those that use it.
    for (PhysicsObject* o : impl_->objects)
        if (o->isBody() && o->body->useGravity_) {
            static_cast<btRigidBody*>(o->co)->setGravity(ToBt(g));
            // A sleeping body would otherwise ignore the new gravity until something else woke it.
            o->co->activate();
        }
}

// Held at 1 or more, because with no iterations the solver would leave contacts unresolved.
void PhysicsWorld::setSolverIterations(int n) {
    settings_.solverIterations = std::max(1, n);
    impl_->world.getSolverInfo().m_numIterations = settings_.solverIterations;
}

// With split impulses Bullet corrects penetration apart from the velocities, so pushing
// overlapping bodies apart does not add speed to them.
void PhysicsWorld::setSplitImpulse(bool on) {
    settings_.splitImpulse = on;
    impl_->world.getSolverInfo().m_splitImpulse = on ? 1 : 0;
}

void PhysicsWorld::setDeferredBroadphase(bool on) {
    settings_.deferredBroadphase = on;
    impl_->broadphase.m_deferedcollide = on;
}

// The new layers are stored before the flush, so objects built by it already land in the right
// place; the loop then moves the existing static triggers between Bullet and the pickup list.
void PhysicsWorld::setPickupLayers(LayerMask layers) {
    if (settings_.pickupLayers == layers) return;
    settings_.pickupLayers = layers;
    impl_->Flush();
    for (PhysicsObject* o : impl_->objects)
        if (o->kind == PhysicsObject::kStatic && o->trigger && !o->body) impl_->ReAdd(o);
}

// An unchanged mask returns early, since re-adding each body throws away its pairs and is costly.
void PhysicsWorld::setCrowdLayers(LayerMask layers) {
    if (settings_.crowdLayers == layers) return;
    settings_.crowdLayers = layers;
    impl_->Flush();
    // Pairs between bodies that join or leave the crowd are made again without or with them.
    for (PhysicsObject* o : impl_->objects)
        if (o->isBody()) impl_->ReAdd(o);
}

// The figure belongs to the last run of the separation, not to the present positions.
size_t PhysicsWorld::crowdPairCount() const {
    return impl_->crowd.separation.lastPairCount();
}

// Crowd members are kept apart here before Bullet's step. The member list is collected again only
// after the world's membership has changed, and nothing runs while no layer is marked as crowd.
void PhysicsWorld::Impl::SeparateCrowd(float step) {
    if (!owner.settings_.crowdLayers.bits) return;
    if (crowd.membership != membership) {
        crowd.membership = membership;
        crowd.bodies.clear();
        for (PhysicsObject* o : objects)
            if (InCrowd(*o)) crowd.bodies.push_back(o);
    }
    crowd.separation.Run(crowd.bodies, layerMasks, step, owner.settings_.solverIterations);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Errorf("Physics layer collision: layers must be 0-31 (got %d and %d)", a, b);
        return;
    }
    // Both directions are set so that the masks stay symmetric: turning off 2 against 5 clears bit
    // 5 in mask 2 and bit 2 in mask 5.
    auto set = [&](int x, int y) {
        if (collide)
            impl_->layerMasks[x] |= 1u << y;
        else
            impl_->layerMasks[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // A value that the counter does not reach in practice, which forces the list to be rebuilt at
    // its next use.
    impl_->pickupTouchers.membership = ~0ull;  // who may touch pickups can change
    // Objects on these layers need new broadphase filters.
    for (PhysicsObject* o : impl_->objects)
        if (o->layer == a || o->layer == b) impl_->ReAdd(o);
}

// Layers outside 0 to 31 give false; shifting by such a number would be undefined.
bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layerMasks[a] >> b) & 1u;
}

// With automatic simulation off, nothing advances until other code calls Simulate.
void PhysicsWorld::OnPhysicsSimulate(float step) {
    if (settings_.autoSimulation) Simulate(step);
}

// Objects that stay and still touch after the unload get a new enter at the next step, with no
// exit for the earlier touch.
void PhysicsWorld::OnSceneUnloading(Scene& /*scene*/) {
    // The scene's objects leave one by one as they are destroyed; touches across the unload do
    // not carry over.
    impl_->pairs.Clear();
}

// For code that moves transforms and then queries before the next step. The queries flush pending
// builds but do not look for moved transforms themselves.
void PhysicsWorld::SyncTransforms() {
    impl_->Flush();
    impl_->Sync(true);
}

void PhysicsWorld::Simulate(float step) {
    Impl& m = *impl_;
    // Deliver is walking the event lists at that time, and a nested step would overwrite them.
    if (m.delivering) {
        Log::Error("PhysicsWorld::Simulate called from inside a contact event");
        return;
    }
    // Written as a negation so that a NaN step is turned away together with zero and negative
    // ones.
    if (!(step > 0.0f)) return;
    // Flush comes before Sync so that new objects exist when poses are compared.
    m.Flush();
    m.Sync();
    m.SeparateCrowd(step);
    // With 0 substeps Bullet advances by exactly this time, without saving up remainders or
    // interpolating poses.
    m.world.stepSimulation(step, 0, step);
    ++m.poseEpoch;
    ++stepCount_;
    // The transforms are written before the events go out, so that listeners see the poses after
    // the step.
    m.WriteBack();
    // Joint forces are known once the step is done, so this is where joints over their limit can
    // be found.
    m.CheckJoints();
    m.ScanContacts(stepCount_);
    m.Deliver();
}

// Flushes first so that bodies waiting to be built are counted.
int PhysicsWorld::bodyCount() {
    impl_->Flush();
    int n = 0;
    for (PhysicsObject* o : impl_->objects) n += o->isBody() ? 1 : 0;
    return n;
}

// Counts bodies, static colliders, attached triggers and pickups alike; a body counts once however
// many colliders it has.
int PhysicsWorld::collisionObjectCount() {
    impl_->Flush();
    return static_cast<int>(impl_->objects.size());
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

// For a compound Bullet reports the child's index in the triangle index. Without that information
// -1 is passed, the index a lone collider carries.
Collider* ResolveHit(const btCollisionObject* co, const btCollisionWorld::LocalShapeInfo* info) {
    PhysicsObject* o = ObjectOf(co);
    if (!o) return nullptr;
    return o->ColliderAt(info ? info->m_triangleIndex : -1);
}

// The layer is checked per collider here, because a compound can pass the earlier object test
// through one child while the ray hits another.
bool Accept(const Collider* c, LayerMask mask) {
    return c && c->isInWorld() && mask.Contains(c->object().layer());
}

// Whether a query meets the object behind a broadphase proxy: one of ours, a trigger only when the
// query counts triggers, and, for an object of one collider, on a layer of the mask. Rejecting here
// spares the narrow test against objects the mask would refuse anyway (a ground probe among a
// crowd); a compound body's colliders are tested one by one once hit.
// Whether any collider of the object sits on a layer of the mask.
bool OnMaskLayer(const PhysicsObject& o, LayerMask mask) {
    if (o.children.empty()) return o.collider && mask.Contains(o.collider->object().layer());
    return std::any_of(o.children.begin(), o.children.end(),
                       [&](const Collider* c) { return c && mask.Contains(c->object().layer()); });
}

bool QueryMeets(btBroadphaseProxy* proxy, bool triggers, LayerMask mask) {
    PhysicsObject* o = ObjectOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    // An object without our data is left out of queries, in contrast to the pair filter, which
    // lets it through.
    if (!o || (!triggers && o->trigger)) return false;
    return OnMaskLayer(*o, mask);
}

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    LayerMask mask;
    bool triggers;
    Collider* collider = nullptr;
    btScalar minFraction = 0;  // hits before this lie behind the ray's real origin
    ClosestRay(const btVector3& from, const btVector3& to, LayerMask m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMeets(proxy, triggers, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Returning the current fraction tells Bullet to go on as if nothing had been hit.
        if (r.m_hitFraction < minFraction) return m_closestHitFraction;
        Collider* c = ResolveHit(r.m_collisionObject, r.m_localShapeInfo);
        if (!Accept(c, mask)) return m_closestHitFraction;
        // Bullet reports hits no farther than the closest so far, and the base call lowers that
        // limit, so the last accepted collider is the nearest one.
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct AllRay final : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers;
    btVector3 from, to;
    std::vector<RaycastHit>* out;
    float length;
    float backOff = 0;  // the cast starts this far behind the ray's origin
    bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMeets(proxy, triggers, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Fractions count from the pulled-back start. With a back-off of 0.1, a hit 0.05 along the
        // cast lies behind the real origin and is dropped; one at 2.1 is reported at distance 2.
        if (r.m_hitFraction * length < backOff - 1e-4f) return m_closestHitFraction;
        Collider* c = ResolveHit(r.m_collisionObject, r.m_localShapeInfo);
        if (!Accept(c, mask)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        RaycastHit h;
        h.collider = c;
        h.rigidBody = c->attachedRigidBody();
        // The test above lets hits through that are up to 1e-4 short of the origin; these are
        // reported at 0 and not as negative distances.
        h.distance = std::max(0.0f, r.m_hitFraction * length - backOff);
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n.normalized());
        out->push_back(h);
        return m_closestHitFraction;  // keep looking
    }
};

// Same scheme as ClosestRay, but for a moving shape and without a back-off, so there is no lower
// limit on the fraction.
struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    LayerMask mask;
    bool triggers;
    Collider* collider = nullptr;
    ClosestSweep(const btVector3& from, const btVector3& to, LayerMask m, bool t)
        : ClosestConvexResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMeets(proxy, triggers, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = ResolveHit(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!Accept(c, mask)) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct AllSweep final : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    bool triggers;
    std::vector<RaycastHit>* out;
    float length;
    float backOff = 0;  // the cast starts this far behind the ray's origin
    bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMeets(proxy, triggers, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = ResolveHit(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!Accept(c, mask)) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.rigidBody = c->attachedRigidBody();
        h.distance = r.m_hitFraction * length;
        // In spite of its name, Bullet gives this point in world space, so it needs no transform,
        // while the normal may.
        h.point = FromBt(r.m_hitPointLocal);
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n.normalized());
        out->push_back(h);
        // The limit is not lowered, so hits behind the first one are reported as well.
        return m_closestHitFraction;
    }
};

struct Overlaps final : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    bool triggers;
    const btCollisionObject* probe;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMeets(proxy, triggers, mask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // The probe may be on either side of the reported pair; the index has to be taken from the
        // opposite side.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        PhysicsObject* o = ObjectOf(other);
        if (!o || cp.getDistance() > 0.0f) return 0;
        Collider* c = o->ColliderAt(probeFirst ? index1 : index0);
        if (!Accept(c, mask)) return 0;
        // One collider can touch the probe at several points but must appear once in the result.
        if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

}  // namespace

namespace {

// A ray or a sweep against one object outside the broadphase (a pickup), through the same callback.
void RayAgainst(PhysicsObject& o, const btVector3& from, const btVector3& to,
                btCollisionWorld::RayResultCallback& cb) {
    btVector3 lo, hi;
    o.co->getCollisionShape()->getAabb(o.co->getWorldTransform(), lo, hi);
    // The closest hit so far goes in as the far limit, so a pickup whose bounds begin behind it is
    // skipped.
    btScalar param = cb.m_closestHitFraction;
    btVector3 normal;
    if (!btRayAabb(from, to, lo, hi, param, normal)) return;
    const btTransform fromT(btQuaternion::getIdentity(), from);
    const btTransform toT(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromT, toT, o.co, o.co->getCollisionShape(), o.co->getWorldTransform(),
                                    cb);
}

void SweepAgainst(PhysicsObject& o, const btConvexShape& shape, const btTransform& from,
                  const btTransform& to, btCollisionWorld::ConvexResultCallback& cb) {
    // There is no bounds test ahead of this call; the last argument allows no penetration.
    btCollisionWorld::objectQuerySingle(&shape, from, to, o.co, o.co->getCollisionShape(),
                                        o.co->getWorldTransform(), cb, 0.0f);
}

}  // namespace

// Returns a short list of objects for a mask, which the caller can test one by one, or null when
// there are too many. The result is cached for each pair of mask and trigger choice, since the
// same kinds of query tend to repeat.
const PhysicsWorld::Impl::SparseList* PhysicsWorld::Impl::SparseCandidates(LayerMask mask, bool triggers) {
    constexpr size_t kMaxDirect = 48;  // beyond this the broadphase walk wins
    const uint64_t layers = SceneObject::layerChanges();
    SparseList* list = nullptr;
    for (SparseList& l : sparseLists)
        if (l.used && l.mask == mask.bits && l.triggers == triggers) list = &l;
    if (!list || list->membership != membership || list->layerChanges != layers) {
        if (!list) {
            // When no slot matches, slots are given up in turn, regardless of how recently they
            // were used.
            list = &sparseLists[nextSparseList];
            nextSparseList = (nextSparseList + 1) % static_cast<int>(std::size(sparseLists));
            list->used = true;
            list->mask = mask.bits;
            list->triggers = triggers;
        }
        list->membership = membership;
        list->layerChanges = layers;
        // Forces the bounds to be read below, as they belong to the previous set of objects.
        list->boundsEpoch = ~0ull;
        list->objects.clear();
        list->sparse = true;
        for (PhysicsObject* o : objects) {
            // Pickups have no broadphase entry and are left out here; Raycast visits them through
            // ForPickups.
            if (!o->co->getBroadphaseHandle() || (!triggers && o->trigger)) continue;
            if (!OnMaskLayer(*o, mask)) continue;
            // A 49th match ends the search. The verdict is cached too, so later queries go to the
            // broadphase without counting again.
            if (list->objects.size() == kMaxDirect) {
                list->sparse = false;
                list->objects.clear();
                break;
            }
            list->objects.push_back(o);
        }
    }
    if (!list->sparse) return nullptr;
    // The set of objects may still be valid while their poses are not, so the bounds have their
    // own counter and are copied again after a step, a sync or a flush with pending work.
    if (list->boundsEpoch != poseEpoch) {
        list->boundsEpoch = poseEpoch;
        list->boundsMin.resize(list->objects.size());
        list->boundsMax.resize(list->objects.size());
        for (size_t i = 0; i < list->objects.size(); ++i) {
            const btBroadphaseProxy* proxy = list->objects[i]->co->getBroadphaseHandle();
            list->boundsMin[i] = proxy->m_aabbMin;
            list->boundsMax[i] = proxy->m_aabbMax;
        }
    }
    return list;
}

namespace {
// Whether the segment from + t * d, t in [0, tMax], meets the box (slab test; `inv` = 1 / d).
bool SegmentMeetsBox(const btVector3& from, const btVector3& inv, float tMax, const btVector3& lo,
                     const btVector3& hi) {
    // Narrows the interval of t axis by axis. On an axis with from 0 and d 10, a box from 4 to 6
    // leaves t between 0.4 and 0.6; once the interval is empty, the segment misses.
    float t0 = 0.0f, t1 = tMax;
    for (int k = 0; k < 3; ++k) {
        float a = (lo[k] - from[k]) * inv[k];
        float b = (hi[k] - from[k]) * inv[k];
        // A negative direction meets the high face first.
        if (a > b) std::swap(a, b);
        // NaN (a ray along a slab face) compares false and leaves the interval alone.
        if (a > t0) t0 = a;
        if (b < t1) t1 = b;
        if (t0 > t1) return false;
    }
    return true;
}

// A ray against a static plane, exactly: what Bullet's triangle test of the plane reports, without
// building the triangles. The normal faces the side the ray comes from.
void RayAgainstPlane(const btCollisionObject* co, const btStaticPlaneShape& plane, const btVector3& from,
                     const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
    const btTransform& w = co->getWorldTransform();
    const btVector3 n = w.getBasis() * plane.getPlaneNormal();
    // Moves the plane's constant into world space by adding the distance of the object's origin
    // along the normal.
    const btScalar c = plane.getPlaneConstant() + n.dot(w.getOrigin());
    const btScalar da = n.dot(from) - c, db = n.dot(to) - c;
    // A product of zero counts as no hit too, so a ray that starts or ends exactly on the plane
    // does not report it.
    if (da * db >= 0.0f) return;  // both ends on one side
    // The two signed distances give the crossing point: 2 above and 6 below make 2 / 8 = 0.25.
    const btScalar fraction = da / (da - db);
    if (fraction >= cb.m_closestHitFraction) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = 0;
    info.m_triangleIndex = 0;
    btCollisionWorld::LocalRayResult r(co, &info, da > 0.0f ? n : -n, fraction);
    // The normal was already turned into world space, which the last argument tells the callback.
    cb.addSingleResult(r, true);
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                TriggerOption triggers) {
    // Pending changes are built first so that the ray sees them; transforms moved since the last
    // sync need SyncTransforms.
    impl_->Flush();
    if (ray.direction == Vec3{} || !(maxDistance > 0.0f)) return std::nullopt;
    // The back-off is added to the length, so the end point stays at the requested distance: for
    // 10 the cast is 10.1 long, from 0.1 behind the origin. The distances assume a direction of
    // unit length.
    const float len = std::min(maxDistance, kMaxCastDistance) + kRayBackOff;
    const btVector3 from = ToBt(ray.origin - ray.direction * kRayBackOff);
    const btVector3 to = ToBt(ray.origin + ray.direction * (len - kRayBackOff));
    ClosestRay cb(from, to, mask, impl_->HitTriggers(triggers));
    // Hits nearer than the origin are refused, with 1e-4 of tolerance for rounding. A cast of 10.1
    // gives 0.0999 / 10.1, about 0.0099.
    cb.minFraction = (kRayBackOff - 1e-4f) / len;
    if (const auto* few = impl_->SparseCandidates(mask, cb.triggers)) {
        const btTransform fromT(btQuaternion::getIdentity(), from);
        const btTransform toT(btQuaternion::getIdentity(), to);
        const btVector3 d = to - from;
        // A zero component gives an infinite value, which the slab test can work with.
        const btVector3 inv(1.0f / d.x(), 1.0f / d.y(), 1.0f / d.z());
        // The extent of the ray in x and z allows a cheap first rejection before the exact box
        // test.
        const float x0 = std::min(from.x(), to.x()), x1 = std::max(from.x(), to.x());
        const float z0 = std::min(from.z(), to.z()), z1 = std::max(from.z(), to.z());
        for (size_t i = 0; i < few->objects.size(); ++i) {
            const btVector3& lo = few->boundsMin[i];
            const btVector3& hi = few->boundsMax[i];
            if (lo.x() > x1 || hi.x() < x0 || lo.z() > z1 || hi.z() < z0) continue;  // not even near
            // The limit shrinks with each accepted hit, so boxes behind the closest one found so
            // far drop out.
            if (!SegmentMeetsBox(from, inv, cb.m_closestHitFraction, lo, hi)) continue;
            const btCollisionObject* co = few->objects[i]->co;  // on the mask, as the list was made
            const btCollisionShape* shape = co->getCollisionShape();
            if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE)
                RayAgainstPlane(co, *static_cast<const btStaticPlaneShape*>(shape), from, to, cb);
            else
                btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(co), shape,
                                                co->getWorldTransform(), cb);
        }
    } else {
        impl_->world.rayTest(from, to, cb);
    }
    // Runs with the same callback, so a pickup wins only when it is nearer than what was found
    // before.
    impl_->ForPickups(mask, cb.triggers, [&](PhysicsObject* o) { RayAgainst(*o, from, to, cb); });
    if (!cb.hasHit() || !cb.collider) return std::nullopt;
    RaycastHit h;
    h.collider = cb.collider;
    h.rigidBody = cb.collider->attachedRigidBody();
    h.point = FromBt(cb.m_hitPointWorld);
    h.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // Converts the fraction back to a distance from the real origin: 0.5 of a 10.1 cast is 5.05,
    // less 0.1 makes 4.95.
    h.distance = std::max(0.0f, cb.m_closestHitFraction * len - kRayBackOff);
    return h;
}

// The hits are in the order in which they were found, not sorted by distance. The output is
// cleared even when the input is refused, so no old results remain.
int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, LayerMask mask,
                             TriggerOption triggers) {
    impl_->Flush();
    out.clear();
    if (ray.direction == Vec3{} || !(maxDistance > 0.0f)) return 0;
    const float len = std::min(maxDistance, kMaxCastDistance) + kRayBackOff;
    AllRay cb;
    cb.mask = mask;
    cb.triggers = impl_->HitTriggers(triggers);
    cb.from = ToBt(ray.origin - ray.direction * kRayBackOff);
    cb.to = ToBt(ray.origin + ray.direction * (len - kRayBackOff));
    cb.out = &out;
    cb.length = len;
    cb.backOff = kRayBackOff;
    // Goes through the broadphase directly; the short candidate list is used by Raycast alone.
    impl_->world.rayTest(cb.from, cb.to, cb);
    impl_->ForPickups(mask, cb.triggers, [&](PhysicsObject* o) { RayAgainst(*o, cb.from, cb.to, cb); });
    return static_cast<int>(out.size());
}

// Sweeps a sphere along the ray, starting exactly at the origin. Unlike Raycast there is no
// back-off, and a radius that is not above zero gives no hit.
std::optional<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance,
                                                   LayerMask mask, TriggerOption triggers) {
    impl_->Flush();
    if (ray.direction == Vec3{} || !(maxDistance > 0.0f) || !(radius > 0.0f)) return std::nullopt;
    float len = std::min(maxDistance, kMaxCastDistance);
    btSphereShape sphere(radius);
    btTransform from = ToBt(ray.origin, Quat{}), to = ToBt(ray.origin + ray.direction * len, Quat{});
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), mask, impl_->HitTriggers(triggers));
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    impl_->ForPickups(mask, cb.triggers, [&](PhysicsObject* o) { SweepAgainst(*o, sphere, from, to, cb); });
    if (!cb.hasHit() || !cb.collider) return std::nullopt;
    RaycastHit h;
    h.collider = cb.collider;
    h.rigidBody = cb.collider->attachedRigidBody();
    h.point = FromBt(cb.m_hitPointWorld);
    h.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // This is how far the sphere's centre travels before the touch, not the distance from the
    // origin to the hit point.
    h.distance = cb.m_closestHitFraction * len;
    return h;
}

// Collects hits along the whole sweep, unsorted and with pickups after the rest. A bad direction,
// distance or radius leaves the list empty.
int PhysicsWorld::SphereCastAll(const Ray& ray, float radius, std::vector<RaycastHit>& out, float maxDistance,
                                LayerMask mask, TriggerOption triggers) {
    impl_->Flush();
    out.clear();
    if (ray.direction == Vec3{} || !(maxDistance > 0.0f) || !(radius > 0.0f)) return 0;
    float len = std::min(maxDistance, kMaxCastDistance);
    btSphereShape sphere(radius);
    AllSweep cb;
    cb.mask = mask;
    cb.triggers = impl_->HitTriggers(triggers);
    cb.out = &out;
    cb.length = len;
    const btTransform from = ToBt(ray.origin, Quat{}), to = ToBt(ray.origin + ray.direction * len, Quat{});
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    impl_->ForPickups(mask, cb.triggers, [&](PhysicsObject* o) { SweepAgainst(*o, sphere, from, to, cb); });
    return static_cast<int>(out.size());
}

namespace {
int OverlapWith(PhysicsWorld::Impl& m, btCollisionShape& shape, const btTransform& pose,
                std::vector<Collider*>& out, LayerMask mask, bool triggers) {
    out.clear();
    // The probe lives on the stack and is not added to the world, so it leaves no trace in the
    // simulation. Having no user pointer, it is not mistaken for one of ours.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    Overlaps cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.probe = &probe;
    cb.out = &out;
    m.world.contactTest(&probe, cb);
    // Pickups are outside the broadphase that contactTest searches, so each one is paired with the
    // probe directly.
    m.ForPickups(mask, triggers, [&](PhysicsObject* o) { m.world.contactPairTest(&probe, o->co, cb); });
    return static_cast<int>(out.size());
}
}  // namespace

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                TriggerOption triggers) {
    impl_->Flush();
    // A radius of zero or less becomes a tiny sphere, so the query then acts as a test of a point.
    btSphereShape s(std::max(radius, 1e-4f));
    return OverlapWith(*impl_, s, ToBt(center, Quat{}), out, mask, impl_->HitTriggers(triggers));
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             std::vector<Collider*>& out, LayerMask mask, TriggerOption triggers) {
    impl_->Flush();
    // Each half extent is raised to at least 1e-4, because a flat or negative box would not be a
    // usable shape.
    btBoxShape s(ToBt(Vec3::Max(halfExtents, Vec3{1e-4f, 1e-4f, 1e-4f})));
    s.setMargin(0.0f);
    return OverlapWith(*impl_, s, ToBt(center, rotation), out, mask, impl_->HitTriggers(triggers));
}

// Gathers the full list and looks at its size, so it costs as much as OverlapSphere.
bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask, TriggerOption triggers) {
    std::vector<Collider*> out;
    return OverlapSphere(center, radius, out, mask, triggers) > 0;
}

// This is the collider's own object, which can be a child of the body's; a Collision, in contrast,
// names the body's object. Without a collider it is null.
SceneObject* RaycastHit::object() const {
    return collider ? &collider->object() : nullptr;
}

}  // namespace eng
