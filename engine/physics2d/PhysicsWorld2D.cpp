/*
 * Runs the 2D simulation on Box2D and keeps body poses and object transforms in agreement. Enabled
 * components only queue themselves; Flush turns the queues into Box2D bodies and fixtures before a
 * step or a body count. A step then runs in a fixed order: Flush, Sync (transforms to bodies),
 * Box2D's Step, WriteBack (bodies to transforms), Deliver. Contacts are recorded while Box2D is
 * stepping, when its world is locked, and reach components afterwards, when listeners may change
 * bodies and colliders. A body's user data holds its Tracked record, a fixture's holds its
 * collider.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/RigidBody2D.h"
#include "engine/scene/ComponentEvents.h"
#include "engine/scene/Engine.h"

namespace eng {

namespace {
b2Vec2 ToB2(const Vec2& v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
// The turn of a rotation about the z axis, in radians (x toward y positive).
float AngleOf(const Quat& q) {
    // Measures where the x axis ends up: a quarter turn about z takes it to (0, 1, 0), and
    // atan2(1, 0) is pi/2. Tilt about x or y counts only as far as it shows in the x-y plane.
    Vec3 x = q * Vec3::right();
    return std::atan2(x.y, x.x);
}
Quat RotationOf(float angle) {
    return Quat::AngleAxis(angle * kRad2Deg, Vec3::forward());
}
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
}  // namespace

struct PhysicsWorld2D::Impl final : b2ContactListener {
    struct Event {
        bool enter;
        // Handles, because a listener may destroy a collider while later events that name it still
        // wait; Deliver tests them for null.
        Handle<Collider2D> a, b;
        Collision2D data;  // seen from a (collider fields filled at delivery)
    };
    struct Tracked {
        Handle<Component> owner;  // a body or a static collider
        b2Body* body;
        Transform* transform;
        // The world pose last agreed between transform and body. Sync takes any difference from it
        // as a write by code.
        Vec3 lastPosition;
        Quat lastRotation;
    };

    b2World world{b2Vec2(0.0f, -9.81f)};
    int velocityIterations = 8, positionIterations = 3;
    std::vector<Handle<Collider2D>> pendingColliders;
    std::vector<Handle<RigidBody2D>> pendingBodies;
    std::vector<Event> events;
    bool stepping = false;
    bool delivering = false;

    // Box2D does not own the Tracked records, so they are freed here, before the world member is
    // destroyed and takes the bodies with it.
    ~Impl() override {
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            delete reinterpret_cast<Tracked*>(b->GetUserData().pointer);
            b->GetUserData().pointer = 0;
        }
    }

    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override {
        // Outside a step, fixtures end their touches because they are being removed: silently.
        if (stepping) Record(c, false);
    }

    void Record(b2Contact* c, bool enter) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return;
        // For a ball A falling at (0, -5) onto a static floor B, Box2D's normal is (0, -1) and is
        // stored as (0, 1); the relative velocity is (0, 0) - (0, -5) = (0, 5). These are the
        // bodies' linear velocities, without spin. An exit keeps a contact count of 0.
        Event e{enter, a, b, {}};
        if (enter) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            int n = c->GetManifold()->pointCount;
            e.data.contactCount = n < Collision2D::kMaxContacts ? n : Collision2D::kMaxContacts;
            // Box2D's normal points from A to B; seen from A it points from B toward A.
            for (int i = 0; i < e.data.contactCount; ++i)
                e.data.contacts[i] = {FromB2(wm.points[i]), FromB2(-wm.normal)};
            e.data.relativeVelocity =
                FromB2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
        }
        events.push_back(e);
    }

    void Flush() {
        // Bodies come before colliders, since BuildCollider gives up on a collider whose body is
        // not built yet. Components destroyed while queued give a null handle and are skipped.
        for (size_t i = 0; i < pendingBodies.size(); ++i)
            if (RigidBody2D* b = pendingBodies[i].get()) {
                b->queued_ = false;
                BuildBody(*b);
            }
        pendingBodies.clear();
        for (size_t i = 0; i < pendingColliders.size(); ++i)
            if (Collider2D* c = pendingColliders[i].get()) {
                c->queued_ = false;
                BuildCollider(*c);
            }
        pendingColliders.clear();
    }

    b2Body* NewBody(b2BodyType type, Transform& t, Component& owner) {
        b2BodyDef def;
        def.type = type;
        Vec3 p = t.position();
        def.position = b2Vec2(p.x, p.y);
        def.angle = AngleOf(t.rotation());
        b2Body* body = world.CreateBody(&def);
        // The record starts from the pose the body was created with, so the next Sync does not
        // mistake a new body for a moved one. It belongs to the body until DestroyBody or ~Impl
        // frees it.
        auto* tracked = new Tracked{&owner, body, &t, p, t.rotation()};
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(tracked);
        return body;
    }

    void DestroyBody(b2Body* body) {
        delete reinterpret_cast<Tracked*>(body->GetUserData().pointer);
        body->GetUserData().pointer = 0;
        world.DestroyBody(body);
    }

    void BuildBody(RigidBody2D& b) {
        // Removing an existing body first saves its velocities in the pending fields, which are
        // applied to the new one below. A body disabled while moving at (3, 0) therefore resumes
        // at (3, 0) when enabled again.
        RemoveBody(b);
        if (!b.isActiveAndEnabled()) return;
        b.body_ = NewBody(b.isKinematic_ ? b2_kinematicBody : b2_dynamicBody, b.transform(), b);
        b.body_->SetGravityScale(b.gravityScale_);
        b.body_->SetFixedRotation(b.freezeRotation_);
        b.body_->SetLinearDamping(b.linearDrag_);
        b.body_->SetLinearVelocity(ToB2(b.pendingVelocity_));
        b.body_->SetAngularVelocity(b.pendingAngular_);
        // Needs body_ to be set already, because BuildCollider reads it. A collider that stood as
        // static geometry until now loses its static body there and moves onto this one.
        for (const auto& k : b.object().components())
            if (auto* c = dynamic_cast<Collider2D*>(k.get()); c && c->isActiveAndEnabled()) BuildCollider(*c);
    }

    void RemoveBody(RigidBody2D& b) {
        if (!b.body_) return;
        b.pendingVelocity_ = FromB2(b.body_->GetLinearVelocity());
        b.pendingAngular_ = b.body_->GetAngularVelocity();
        // Box2D frees the fixtures together with their body, so the colliders must forget them
        // first; otherwise RemoveCollider would later destroy a freed fixture. Colliders with a
        // static body of their own keep theirs.
        for (const auto& k : b.object().components())
            if (auto* c = dynamic_cast<Collider2D*>(k.get()); c && c->fixture_ && !c->staticBody_)
                c->fixture_ = nullptr;
        DestroyBody(b.body_);
        b.body_ = nullptr;
    }

    void RemoveCollider(Collider2D& c) {
        // A static body takes its fixture with it, so just one of the two is destroyed. On a rigid
        // body the fixture goes alone and the body stays.
        if (c.staticBody_) {
            DestroyBody(c.staticBody_);
        } else if (c.fixture_) {
            c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        }
        c.staticBody_ = nullptr;
        c.fixture_ = nullptr;
    }

    void BuildCollider(Collider2D& c) {
        RemoveCollider(c);
        if (!c.isActiveAndEnabled()) return;
        RigidBody2D* owner = c.object().GetComponent<RigidBody2D>();
        b2Body* body = nullptr;
        if (owner) {
            if (!owner->isActiveAndEnabled() || !owner->body_) return;  // built with its body
            body = owner->body_;
        } else {
            c.staticBody_ = NewBody(b2_staticBody, c.transform(), c);
            body = c.staticBody_;
        }
        Vec3 s = c.transform().lossyScale();
        // The scale is passed without its sign, so an object mirrored at -2 gets the same shape
        // size as one at 2.
        c.MakeFixture(*body, Vec2(std::fabs(s.x), std::fabs(s.y)));
        // Box2D does not simulate a sleeping body, which would otherwise not react to its new
        // shape.
        if (owner) body->SetAwake(true);
    }

    void Sync() {
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            auto* t = reinterpret_cast<Tracked*>(b->GetUserData().pointer);
            if (!t) continue;
            Vec3 p = t->transform->position();
            Quat r = t->transform->rotation();
            // An exact comparison works because WriteBack stores what the transform itself
            // returned. Scale is not compared: a new scale shows when the collider is next built.
            if (p == t->lastPosition && r == t->lastRotation) continue;
            t->lastPosition = p;
            t->lastRotation = r;
            b->SetTransform(b2Vec2(p.x, p.y), AngleOf(r));
            // SetTransform alone does not wake a sleeping body.
            b->SetAwake(true);
        }
    }

    void WriteBack() {
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            auto* t = reinterpret_cast<Tracked*>(b->GetUserData().pointer);
            if (!t || b->GetType() == b2_staticBody || !b->IsAwake()) continue;
            // Box2D knows no depth, so z is kept from the transform.
            Vec3 p = t->transform->position();
            p.x = b->GetPosition().x;
            p.y = b->GetPosition().y;
            Quat r = RotationOf(b->GetAngle());
            t->transform->SetPositionAndRotation(p, r);
            // Read back from the transform instead of copied from p and r: conversion through a
            // parent can round the values, and Sync would then teleport the body on the next step.
            t->lastPosition = t->transform->position();
            t->lastRotation = t->transform->rotation();
        }
    }

    void Deliver() {
        delivering = true;
        // Enters first, then exits, each in the order Box2D reported them.
        for (int pass = 0; pass < 2; ++pass) {
            // Listeners cannot grow this list while it is walked: events are recorded during a
            // step, and Simulate refuses to run while delivering is set.
            for (const Event& e : events) {
                if (e.enter != (pass == 0)) continue;
                for (int side = 0; side < 2; ++side) {
                    Collider2D* self = (side == 0 ? e.a : e.b).get();
                    Collider2D* other = (side == 0 ? e.b : e.a).get();
                    // Either side disabled by an earlier listener hears nothing more of this step.
                    if (!self || !other || !self->fixture() || !other->fixture()) break;
                    // A fresh copy for each side, since the second one turns the vectors round:
                    // where A sees (0, 5), B sees (0, -5).
                    Collision2D c = e.data;
                    if (side == 1) {
                        c.relativeVelocity = Vec2(-c.relativeVelocity.x, -c.relativeVelocity.y);
                        for (int i = 0; i < c.contactCount; ++i)
                            c.contacts[i].normal = Vec2(-c.contacts[i].normal.x, -c.contacts[i].normal.y);
                    }
                    c.collider = other;
                    c.rigidBody = other->attachedRigidBody();
                    c.object = &other->object();
                    Handle<SceneObject> own(&self->object());
                    if (SceneObject* o = own.get()) {
                        if (e.enter)
                            ComponentEvents::CollisionEnter2D(*o, c);
                        else
                            ComponentEvents::CollisionExit2D(*o, c);
                    }
                }
            }
        }
        events.clear();
        delivering = false;
    }
};

// Unlike Get, this never creates a world. Destructors and OnDisable use it, so that teardown
// without an engine or world does nothing.
PhysicsWorld2D::Impl* CurrentWorld2D() {
    Engine* e = Engine::CurrentOrNull();
    PhysicsWorld2D* w = e ? e->GetSystem<PhysicsWorld2D>() : nullptr;
    return w ? w->impl_.get() : nullptr;
}

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {
    impl_->world.SetContactListener(impl_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() = default;

PhysicsWorld2D& PhysicsWorld2D::Get() {
    Engine& e = Engine::Current();
    if (PhysicsWorld2D* w = e.GetSystem<PhysicsWorld2D>()) return *w;
    return e.AddSystem<PhysicsWorld2D>();
}

Vec2 PhysicsWorld2D::gravity() const {
    return FromB2(impl_->world.GetGravity());
}
void PhysicsWorld2D::setGravity(const Vec2& g) {
    impl_->world.SetGravity(ToB2(g));
}
void PhysicsWorld2D::setIterations(int velocity, int position) {
    // Values below 1 count as 1, so setIterations(0, -2) gives one pass of each kind.
    impl_->velocityIterations = velocity > 0 ? velocity : 1;
    impl_->positionIterations = position > 0 ? position : 1;
}

int PhysicsWorld2D::bodyCount() {
    // Counts bodies still waiting in the queue too. The total includes the static bodies made for
    // colliders without a RigidBody2D.
    impl_->Flush();
    return impl_->world.GetBodyCount();
}

void PhysicsWorld2D::OnPhysicsSimulate(float step) {
    if (autoSimulation_) Simulate(step);
}

void PhysicsWorld2D::Simulate(float step) {
    Impl& m = *impl_;
    if (m.delivering) {
        Log::Error("PhysicsWorld2D::Simulate called from inside a contact event");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(step > 0.0f)) return;
    m.Flush();
    m.Sync();
    m.stepping = true;
    m.world.Step(step, m.velocityIterations, m.positionIterations);
    m.stepping = false;
    m.WriteBack();
    m.Deliver();
}

// ---- bodies ----

RigidBody2D::RigidBody2D(const RigidBody2D& o)
    : Component(o),
      isKinematic_(o.isKinematic_),
      gravityScale_(o.gravityScale_),
      freezeRotation_(o.freezeRotation_),
      linearDrag_(o.linearDrag_) {}

RigidBody2D::~RigidBody2D() {
    if (body_)
        if (auto* w = CurrentWorld2D()) w->RemoveBody(*this);
}

void RigidBody2D::OnEnable() {
    auto& w = *PhysicsWorld2D::Get().impl_;
    // The flag keeps a body from being queued twice when it is switched off and on between steps;
    // Flush clears it. If the body is disabled by then, BuildBody leaves it unbuilt.
    if (!queued_) {
        queued_ = true;
        w.pendingBodies.emplace_back(this);
    }
}

void RigidBody2D::OnDisable() {
    if (auto* w = CurrentWorld2D()) w->RemoveBody(*this);
}

void RigidBody2D::setKinematic(bool k) {
    isKinematic_ = k;
    // When the type really changes, Box2D drops the body's contacts. That happens outside a step,
    // so no exit events are sent.
    if (body_) body_->SetType(k ? b2_kinematicBody : b2_dynamicBody);
}
void RigidBody2D::setGravityScale(float g) {
    gravityScale_ = g;
    if (body_) body_->SetGravityScale(g);
}
void RigidBody2D::setFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (body_) body_->SetFixedRotation(f);
}
void RigidBody2D::setLinearDrag(float d) {
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

Vec2 RigidBody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : pendingVelocity_;
}
void RigidBody2D::setVelocity(const Vec2& v) {
    if (body_)
        body_->SetLinearVelocity(ToB2(v));
    else
        pendingVelocity_ = v;
}
float RigidBody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() : pendingAngular_;
}
void RigidBody2D::setAngularVelocity(float w) {
    if (body_)
        body_->SetAngularVelocity(w);
    else
        pendingAngular_ = w;
}
float RigidBody2D::mass() const {
    // 0 until the body is built. After that Box2D derives it from density and area: a 2 by 1 box
    // of density 1 gives a dynamic body a mass of 2.
    return body_ ? body_->GetMass() : 0.0f;
}
Vec2 RigidBody2D::position() const {
    // For a built body, a transform write shows here only after the next Sync.
    if (body_) return FromB2(body_->GetPosition());
    Vec3 p = transform().position();
    return {p.x, p.y};
}
void RigidBody2D::AddForce(const Vec2& f, ForceMode2D mode) {
    // Unlike a velocity, a force on an unbuilt body is dropped, not kept for later.
    if (!body_ || isKinematic_) return;
    // On a mass of 2 and a step of 0.02 s, a force of 10 adds 10 / 2 * 0.02 = 0.1 to the speed,
    // while an impulse of 10 adds 5 at once. The true argument wakes the body.
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter(ToB2(f), true);
    else
        body_->ApplyLinearImpulseToCenter(ToB2(f), true);
}

// ---- colliders ----

Collider2D::~Collider2D() {
    if (fixture_ || staticBody_)
        if (auto* w = CurrentWorld2D()) w->RemoveCollider(*this);
}

void Collider2D::setOffset(const Vec2& o) {
    offset_ = o;
    Rebuild();
}
void Collider2D::setTrigger(bool t) {
    isTrigger_ = t;
    Rebuild();
}

RigidBody2D* Collider2D::attachedRigidBody() const {
    return staticBody_ ? nullptr : object().GetComponent<RigidBody2D>();
}

void Collider2D::Rebuild() {
    // An inactive collider needs no queueing: the new value is already stored, and OnEnable comes
    // through here. Several setters called between steps lead to a single build.
    if (!isActiveAndEnabled()) return;
    auto& w = *PhysicsWorld2D::Get().impl_;
    if (!queued_) {
        queued_ = true;
        w.pendingColliders.emplace_back(this);
    }
}

void Collider2D::OnEnable() {
    Rebuild();
}

void Collider2D::OnDisable() {
    if (auto* w = CurrentWorld2D()) w->RemoveCollider(*this);
}

void Collider2D::AddFixture(b2Body& body, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    def.friction = friction;
    def.restitution = bounciness;
    def.isSensor = isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // CreateFixture clones the shape, so callers can pass one from the stack.
    fixture_ = body.CreateFixture(&def);
}

void CircleCollider2D::MakeFixture(b2Body& body, const Vec2& scale) {
    b2CircleShape s;
    // A circle cannot stretch into an ellipse, so the larger axis wins: radius 0.5 at scale (2, 3)
    // becomes 1.5. The lower bound keeps a zero radius or scale from giving an empty shape.
    s.m_radius = std::fmax(1e-3f, std::fabs(radius_) * std::fmax(scale.x, scale.y));
    s.m_p = b2Vec2(offset().x * scale.x, offset().y * scale.y);
    AddFixture(body, s);
}

void BoxCollider2D::MakeFixture(b2Body& body, const Vec2& scale) {
    b2PolygonShape s;
    // SetAsBox takes half extents, hence the 0.5: a width of 2 at scale 3 is passed as 3. The
    // lower bound keeps a flat box from collapsing into a degenerate polygon.
    s.SetAsBox(std::fmax(1e-3f, std::fabs(size_.x) * scale.x * 0.5f),
               std::fmax(1e-3f, std::fabs(size_.y) * scale.y * 0.5f),
               b2Vec2(offset().x * scale.x, offset().y * scale.y), 0.0f);
    AddFixture(body, s);
}

}  // namespace eng
