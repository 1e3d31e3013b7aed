/*
 * Turns box, sphere, capsule, mesh and plane colliders into Bullet shapes and tells the physics
 * world when one has changed. Setters, enabling and reparenting only queue the collider with the
 * world, while disabling and destroying detach it directly. ClosestPoint builds a throwaway shape
 * from the current transform; Raycast instead flushes the queue and tests the shape the collider
 * has in the world.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {
Vec3 Abs(const Vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxOf(float a, float b) {
    return a > b ? a : b;
}
}  // namespace

// The own material is cloned, so editing one collider's instance leaves the other's alone, while
// the shared one stays shared. World bookkeeping and the ignore list keep their defaults, so a
// copy starts outside the simulation.
Collider::Collider(const Collider& other)
    : Component(other),
      center_(other.center_),
      isTrigger_(other.isTrigger_),
      sharedMaterial_(other.sharedMaterial_),
      ownMaterial_(other.ownMaterial_ ? std::make_shared<PhysicsMaterial>(*other.ownMaterial_) : nullptr) {}

Collider::~Collider() {
    if (object_ || shape_) {
        if (PhysicsWorld::Impl* w = CurrentWorldImpl()) w->DetachCollider(*this);
    }
    delete shape_;  // only reached without a world
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    Rebuild();
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Rebuild();
}

void Collider::setSharedMaterial(std::shared_ptr<const PhysicsMaterial> m) {
    sharedMaterial_ = std::move(m);
    // Without this, materialInUse would go on preferring the old own copy. References handed out
    // earlier by material() must not be used after this point.
    ownMaterial_.reset();
    Rebuild();
}

PhysicsMaterial& Collider::material() {
    if (!ownMaterial_) {
        ownMaterial_ =
            std::make_shared<PhysicsMaterial>(sharedMaterial_ ? *sharedMaterial_ : PhysicsMaterial{});
        // A shared material named "Ice" gives "Ice (Instance)". Making the copy queues no rebuild.
        ownMaterial_->name += " (Instance)";
    }
    return *ownMaterial_;
}

RigidBody* Collider::attachedRigidBody() const {
    if (object_) return object_->body;
    // Outside the world there is no record to read, so the owner is searched for, except for
    // shapes that never join a body.
    return staticOnly() ? nullptr : PhysicsWorld::Impl::FindOwner(*this);
}

void Collider::Rebuild() {
    // A disabled collider can skip this because OnEnable queues it anyway.
    if (!isActiveAndEnabled()) return;
    PhysicsWorld::Get().impl_->QueueCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().impl_->QueueCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld::Impl* w = CurrentWorldImpl()) w->DetachCollider(*this);
}

void Collider::OnParentChanged() {
    // A new parent can mean a different nearest body.
    Rebuild();
}

// The pair is recorded in both colliders' lists, so either side alone can answer for it, and
// repeating a call adds no duplicate.
void Collider::IgnoreCollision(Collider& other, bool ignore) {
    auto has = [](const Collider& c, const Collider& o) {
        return std::any_of(c.ignored_.begin(), c.ignored_.end(),
                           [&](const Handle<Collider>& h) { return h == &o; });
    };
    auto drop = [](Collider& c, const Collider& o) {
        // Also sweeps out handles whose collider is gone.
        std::erase_if(c.ignored_, [&](const Handle<Collider>& h) { return !h || h == &o; });
    };
    if (ignore) {
        if (!has(*this, other)) ignored_.emplace_back(&other);
        if (!has(other, *this)) other.ignored_.emplace_back(this);
    } else {
        drop(*this, other);
        drop(other, *this);
    }
    // Rebuilt objects get fresh broadphase pairs that follow the new list.
    Rebuild();
    other.Rebuild();
}

// ---- shapes ----

btCollisionShape* BoxCollider::BuildShape(const Vec3& scale) const {
    // Bullet wants half extents: an edge of 2 at scale -3 gives 3. The minimum below keeps a flat
    // box from having zero thickness.
    Vec3 half = Vec3::Scale(Abs(size_), Abs(scale)) * 0.5f;
    return new btBoxShape(ToBt(Vec3::Max(half, Vec3{1e-4f, 1e-4f, 1e-4f})));
}

btCollisionShape* SphereCollider::BuildShape(const Vec3& scale) const {
    Vec3 s = Abs(scale);
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
    return new btSphereShape(std::max(1e-4f, std::fabs(radius_) * MaxOf(s.x, MaxOf(s.y, s.z))));
}

btCollisionShape* CapsuleCollider::BuildShape(const Vec3& scale) const {
    Vec3 s = Abs(scale);
    int a = static_cast<int>(axis_);
    // The radius follows the larger of the two axes across the capsule, the height the axis along
    // it.
    float radial = a == 0 ? MaxOf(s.y, s.z) : (a == 1 ? MaxOf(s.x, s.z) : MaxOf(s.x, s.y));
    float r = std::max(1e-4f, std::fabs(radius_) * radial);
    float h = std::fabs(height_) * s[a];
    // Bullet's capsule height excludes the caps. Radius 0.5 and height 2 along Y at scale (1, 2,
    // 3) give r = 1.5, h = 4 and a cylinder of 1; a negative remainder becomes 0, a sphere.
    float cylinder = std::max(0.0f, h - 2.0f * r);
    if (a == 0) return new btCapsuleShapeX(r, cylinder);
    if (a == 2) return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

MeshCollider::~MeshCollider() {
    delete view_;
}

btCollisionShape* MeshCollider::BuildShape(const Vec3& scale) const {
    if (!mesh_ || mesh_->indices.size() < 3 || mesh_->vertices.empty()) return new btEmptyShape();
    // Integer division drops leftover indices: 7 make 2 triangles.
    int triangles = static_cast<int>(mesh_->indices.size() / 3);
    // One index out of range rejects the whole mesh, since Bullet would read past the vertices
    // without checking.
    for (int i : mesh_->indices)
        if (i < 0 || i >= static_cast<int>(mesh_->vertices.size())) return new btEmptyShape();
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "mesh vertices are read as packed floats");
    delete view_;  // the shapes built on it before are no longer used
    // Bullet reads these arrays in place, so the mesh data must neither move nor be freed while a
    // shape uses the view.
    view_ = new btTriangleIndexVertexArray(
        triangles, const_cast<int*>(mesh_->indices.data()), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh_->vertices.size()), const_cast<float*>(&mesh_->vertices[0].x),
        static_cast<int>(sizeof(Vec3)));
    auto* shape = new btBvhTriangleMeshShape(view_, true);
    if (scale != Vec3::one()) shape->setLocalScaling(ToBt(scale));
    return shape;
}

btCollisionShape* PlaneCollider::BuildShape(const Vec3& /*scale*/) const {
    return new btStaticPlaneShape(btVector3(0, 1, 0), 0);
}

// ---- single-collider queries ----

namespace {
btTransform WorldPoseOf(const Collider& c) {
    Quat r = c.transform().rotation();
    Vec3 p = c.center() == Vec3{} ? c.transform().position() : c.transform().TransformPoint(c.center());
    return ToBt(p, r);
}
}  // namespace

Vec3 Collider::ClosestPoint(const Vec3& position) const {
    // Leaving before BuildShape matters: for a mesh it would delete the view that the live shape
    // still reads.
    if (dynamic_cast<const MeshCollider*>(this)) return position;
    btCollisionShape* shape = BuildShape(transform().lossyScale());
    btTransform pose = WorldPoseOf(*this);
    Vec3 result = position;
    if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
        Vec3 n = transform().up();
        Vec3 o = FromBt(pose.getOrigin());
        // Signed height above the plane; at or below it the position is returned unchanged. With
        // the plane at y = 0, (3, 2, 5) has d = 2 and gives (3, 0, 5).
        float d = Vec3::Dot(position - o, n);
        if (d > 0) result = position - n * d;
    } else if (shape->isConvex()) {
        auto* convex = static_cast<btConvexShape*>(shape);
        // A sphere of radius zero stands in for the position, as the pair detector compares two
        // convex shapes.
        btSphereShape point(0.0f);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(convex, &point, &simplex, &epa);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA = pose;
        in.m_transformB = ToBt(position, Quat{});
        btPointCollector out;
        // The result is a point on B and a normal from B toward A. For a unit sphere at the origin
        // and position (3, 0, 0), stepping 2 along (-1, 0, 0) lands on (1, 0, 0).
        gjk.getClosestPoints(in, out, nullptr);
        // Inside the shape the position is its own closest point.
        if (out.m_hasResult && out.m_distance > 0.0f)
            result = FromBt(out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance);
    }
    delete shape;
    return result;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!isInWorld() || ray.direction == Vec3{} || !(maxDistance > 0.0f)) return std::nullopt;
    // Applies queued rebuilds, which can replace the object and shape, hence the second check
    // below.
    if (PhysicsWorld::Impl* w = CurrentWorldImpl()) w->Flush();
    if (!object_ || !shape_) return std::nullopt;
    // Keeps the end point finite when maxDistance is infinity.
    float len = std::min(maxDistance, 1e6f);
    btTransform from = ToBt(ray.origin, Quat{}), to = ToBt(ray.origin + ray.direction * len, Quat{});
    btCollisionWorld::ClosestRayResultCallback cb(from.getOrigin(), to.getOrigin());
    btTransform pose = object_->co->getWorldTransform();
    // In a compound the object's pose is the whole body's; the child transform moves it to this
    // collider's part.
    if (object_->compound && childIndex_ >= 0)
        pose = pose * object_->compound->getChildTransform(childIndex_);
    // A temporary object carrying only this shape, so sibling parts of a compound cannot be hit.
    btCollisionObject probe;
    probe.setCollisionShape(shape_);
    probe.setWorldTransform(pose);
    btCollisionWorld::rayTestSingle(from, to, &probe, shape_, pose, cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit h;
    h.collider = const_cast<Collider*>(this);
    h.rigidBody = attachedRigidBody();
    h.point = FromBt(cb.m_hitPointWorld);
    h.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction runs along the shortened ray: 0.25 of a length of 20 is 5, a world distance
    // when the direction is unit length.
    h.distance = cb.m_closestHitFraction * len;
    return h;
}

}  // namespace eng
