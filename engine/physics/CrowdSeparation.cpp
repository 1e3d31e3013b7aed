#include "engine/physics/CrowdSeparation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Parallel.h"

namespace eng {

namespace {
// Overlap left alone (it keeps touching members touching, as a contact's margin does).
constexpr float kSlop = 0.01f;
// Share of the remaining overlap undone per step: the rest goes over the next steps, which keeps a
// body squeezed from many sides from being thrown out.
constexpr float kPositionShare = 0.4f;
// Crowds from this size on look for pairs on the worker pool, in stretches of this many buckets.
constexpr size_t kParallelMembers = 1024;
constexpr size_t kStretch = 512;

uint32_t CellHash(int32_t x, int32_t z, uint32_t mask) {
    return (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u) & mask;
}
}  // namespace

void CrowdSeparation::FindPairs(uint32_t from, uint32_t to, uint32_t mask, const uint32_t* layerMasks,
                                std::vector<Pair>& out) const {
    out.clear();
    const auto test = [&](uint32_t i, uint32_t j) {
        const Member& a = members_[i];
        const Member& b = members_[j];
        if (a.invMass + b.invMass <= 0.0f) return;
        if (a.bottom >= b.top || b.bottom >= a.top) return;
        const float ex = b.x - a.x, ez = b.z - a.z;
        const float reach = a.radius + b.radius;
        const float d2 = ex * ex + ez * ez;
        if (d2 >= reach * reach) return;
        if (!(layerMasks[a.layer] >> b.layer & 1u)) return;
        Pair p{};
        p.a = i;
        p.b = j;
        const float d = std::sqrt(d2);
        if (d > 1e-6f) {
            p.nx = ex / d;
            p.nz = ez / d;
        } else {
            p.nx = 1.0f;  // on top of each other: part them along x
            p.nz = 0.0f;
        }
        p.depth = reach - d;
        p.mass = 1.0f / (a.invMass + b.invMass);
        p.share = a.invMass * p.mass;
        out.push_back(p);
    };
    static constexpr int32_t kForward[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (uint32_t b = from; b < to; ++b) {
        const uint32_t end = bucketStart_[b + 1];
        for (uint32_t k = bucketStart_[b]; k < end; ++k) {
            const int32_t ax = members_[k].cx, az = members_[k].cz;
            // The rest of its own cell (a bucket may hold other cells too).
            for (uint32_t l = k + 1; l < end; ++l)
                if (members_[l].cx == ax && members_[l].cz == az) test(k, l);
            for (const auto& f : kForward) {
                const int32_t cx = ax + f[0], cz = az + f[1];
                const uint32_t h = CellHash(cx, cz, mask);
                for (uint32_t l = bucketStart_[h]; l < bucketStart_[h + 1]; ++l)
                    if (members_[l].cx == cx && members_[l].cz == cz) test(k, l);
            }
        }
    }
}

void CrowdSeparation::Run(const std::vector<PhysicsObject*>& members, const uint32_t* layerMasks, float dt,
                          int iterations) {
    gathered_.clear();
    members_.clear();
    pairs_.clear();
    if (members.size() < 2 || !(dt > 0.0f)) return;

    float maxRadius = 0.0f;
    for (PhysicsObject* o : members) {
        auto* rb = static_cast<btRigidBody*>(o->co);
        const btCollisionShape* shape = rb->getCollisionShape();
        float radius = 0.0f, halfHeight = 0.0f;
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            radius = halfHeight = static_cast<const btSphereShape*>(shape)->getRadius();
        } else {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            radius = capsule->getRadius();
            halfHeight = capsule->getHalfHeight() + radius;
        }
        const btVector3& at = rb->getWorldTransform().getOrigin();
        const btVector3& factor = rb->getLinearFactor();
        // A body held in place along either ground axis is a fixed post to the others.
        const float invMass = factor.x() != 0.0f && factor.z() != 0.0f ? rb->getInvMass() : 0.0f;
        const btVector3 v = rb->getLinearVelocity() + rb->getTotalForce() * (rb->getInvMass() * dt);
        Member m{};
        m.rb = rb;
        m.x = at.x();
        m.z = at.z();
        m.bottom = at.y() - halfHeight;
        m.top = at.y() + halfHeight;
        m.radius = radius;
        m.invMass = invMass;
        m.vx = v.x() * factor.x();
        m.vz = v.z() * factor.z();
        m.layer = o->layer;
        gathered_.push_back(m);
        maxRadius = std::max(maxRadius, radius);
    }
    if (!(maxRadius > 0.0f)) return;

    // Hashed grid: cells as wide as the widest pair can reach, so overlapping members sit in the
    // same or neighbouring cells. The members are copied into bucket order, so that a cell's members
    // lie side by side, and each pair of neighbouring cells is visited once (a cell with itself and
    // with four of its eight neighbours). The grid order depends only on the positions and the
    // caller's order, so runs repeat exactly.
    const float inv = 1.0f / (2.0f * maxRadius);
    uint32_t buckets = 1;
    while (buckets < gathered_.size() * 2) buckets <<= 1;
    const uint32_t mask = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);
    for (Member& m : gathered_) {
        m.cx = static_cast<int32_t>(std::floor(m.x * inv));
        m.cz = static_cast<int32_t>(std::floor(m.z * inv));
        ++bucketStart_[CellHash(m.cx, m.cz, mask) + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    fill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    members_.resize(gathered_.size());
    for (const Member& m : gathered_) members_[fill_[CellHash(m.cx, m.cz, mask)]++] = m;

    // Each stretch of buckets lists its pairs on its own (side by side on the worker pool for a large
    // crowd); the stretches are then joined in bucket order, so the pair list is the same as one
    // walk's, whatever the number of threads.
    const size_t stretches = members_.size() >= kParallelMembers ? (buckets + kStretch - 1) / kStretch : 1;
    if (stretchPairs_.size() < stretches) stretchPairs_.resize(stretches);
    const auto find = [&](size_t first, size_t last) {
        for (size_t s = first; s < last; ++s) {
            const uint32_t from = static_cast<uint32_t>(s * buckets / stretches);
            const uint32_t to = static_cast<uint32_t>((s + 1) * buckets / stretches);
            FindPairs(from, to, mask, layerMasks, stretchPairs_[s]);
        }
    };
    if (stretches > 1)
        Parallel::For(stretches, 1, find);
    else
        find(0, 1);
    for (size_t s = 0; s < stretches; ++s)
        pairs_.insert(pairs_.end(), stretchPairs_[s].begin(), stretchPairs_[s].end());
    if (pairs_.empty()) return;

    // Velocities: no member keeps approaching another (sequential impulses, clamped per pair).
    // An iteration that changes no impulse leaves the state as it found it, so the ones after it would
    // change nothing either: the loop stops there, with the same outcome as running them all.
    for (int it = 0; it < std::max(1, iterations); ++it) {
        bool changed = false;
        for (Pair& p : pairs_) {
            Member& a = members_[p.a];
            Member& b = members_[p.b];
            const float vn = (b.vx + b.dvx - a.vx - a.dvx) * p.nx + (b.vz + b.dvz - a.vz - a.dvz) * p.nz;
            const float total = std::max(0.0f, p.impulse - vn * p.mass);
            const float delta = total - p.impulse;
            if (delta == 0.0f) continue;
            changed = true;
            p.impulse = total;
            a.dvx -= p.nx * delta * a.invMass;
            a.dvz -= p.nz * delta * a.invMass;
            b.dvx += p.nx * delta * b.invMass;
            b.dvz += p.nz * delta * b.invMass;
        }
        if (!changed) break;
    }
    // Positions: a share of each overlap, split by mass; no member moves more than half its radius.
    for (const Pair& p : pairs_) {
        const float push = std::max(0.0f, p.depth - kSlop) * kPositionShare;
        if (push <= 0.0f) continue;
        Member& a = members_[p.a];
        Member& b = members_[p.b];
        a.px -= p.nx * push * p.share;
        a.pz -= p.nz * push * p.share;
        b.px += p.nx * push * (1.0f - p.share);
        b.pz += p.nz * push * (1.0f - p.share);
    }
    // Each member writes only its own body.
    const auto writeBack = [this](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) WriteBack(members_[i]);
    };
    if (members_.size() >= kParallelMembers)
        Parallel::For(members_.size(), kStretch, writeBack);
    else
        writeBack(0, members_.size());
}

void CrowdSeparation::WriteBack(Member& m) {
    if (m.dvx == 0.0f && m.dvz == 0.0f && m.px == 0.0f && m.pz == 0.0f) return;
    const float moved2 = m.px * m.px + m.pz * m.pz;
    const float limit = 0.5f * m.radius;
    if (moved2 > limit * limit) {
        const float k = limit / std::sqrt(moved2);
        m.px *= k;
        m.pz *= k;
    }
    btRigidBody* rb = m.rb;
    rb->setLinearVelocity(rb->getLinearVelocity() + btVector3(m.dvx, 0.0f, m.dvz));
    btTransform w = rb->getWorldTransform();
    w.setOrigin(w.getOrigin() + btVector3(m.px, 0.0f, m.pz));
    rb->setWorldTransform(w);
    rb->setInterpolationWorldTransform(w);
    rb->activate();
}

}  // namespace eng
