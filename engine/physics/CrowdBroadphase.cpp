/*
 * Files each new proxy either in Bullet's own two trees or in the crowd tree, and records the
 * choice in the proxy's stage, which setAabb and destroyProxy read to pick their path. A crowd
 * proxy has Bullet's own proxy type and shares the base class's id counter, pair cache and cleanup
 * flag, so the base cleanup also drops crowd pairs that have ended. Queries and pair finding run
 * the base class first, then the crowd tree if it holds a leaf.
 */
#include "engine/physics/CrowdBroadphase.h"

#include <new>

namespace eng {

namespace {

constexpr btScalar kCrowdMargin = 0.3f;  // metres around a crowd leaf

// Adds every overlapping pair of leaves it is shown to the pair cache (which asks the pair filter).
struct PairMaker final : btDbvt::ICollide {
    btDbvtBroadphase* broadphase;
    explicit PairMaker(btDbvtBroadphase* b) : broadphase(b) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        if (pa == pb) return;
        // Ordered by address, so a pair is handed over the same way round whichever tree each leaf
        // came from.
        if (pa > pb) std::swap(pa, pb);
        broadphase->m_paircache->addOverlappingPair(pa, pb);
        ++broadphase->m_newpairs;
    }
};

struct RayLeaves final : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit RayLeaves(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
};

struct BoxLeaves final : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit BoxLeaves(btBroadphaseAabbCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
};

}  // namespace

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher* dispatcher) {
    if (!test_ || !test_(context_, static_cast<const btCollisionObject*>(userPtr)))
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    // Allocated by hand as Bullet does for its own proxies; destroyProxy must therefore call the
    // destructor and btAlignedFree rather than delete.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->stage = kCrowdStage;
    // The counter is shared with the base class because the pair cache tells proxies apart by this
    // id.
    proxy->m_uniqueId = ++m_gid;
    // The leaf's data is the proxy, which the collide callbacks above cast back. No pairs are made
    // here: they first appear in the next calculateOverlappingPairs.
    proxy->leaf = crowd_.insert(volume, proxy);
    return proxy;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
    if (!InCrowd(absProxy)) {
        btDbvtBroadphase::destroyProxy(absProxy, dispatcher);
        return;
    }
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    crowd_.remove(proxy->leaf);
    // The cache still reads the proxy here, so its pairs have to go before its memory does.
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    proxy->~btDbvtProxy();
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void CrowdBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    if (!InCrowd(absProxy)) {
        btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // As Bullet moves a leaf of its dynamic tree, refitted only once it leaves its margin; but with a
    // wider margin, since crowd leaves are only ever tested against the few others and against
    // queries, while every refit is a removal and an insertion.
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = false;
    if (Intersect(proxy->leaf->volume, volume)) {
        // Measured against the last exact box, so m_aabbMin must not be overwritten until the end.
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        btVector3 velocity((proxy->m_aabbMax - proxy->m_aabbMin) / 2 * m_prediction);
        for (int k = 0; k < 3; ++k)
            if (delta[k] < 0) velocity[k] = -velocity[k];
        // Returns false while the leaf still contains the new box. After a refit with no
        // prediction, a member can drift up to 0.3 m along an axis before the tree is touched
        // again.
        moved = crowd_.update(proxy->leaf, volume, velocity, kCrowdMargin);
    } else {
        // A jump clear of the old leaf, such as a teleport, says nothing about the coming motion,
        // so the leaf gets the exact box without margin or prediction.
        crowd_.update(proxy->leaf, volume);
        moved = true;
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (moved) m_needcleanup = true;  // pairs of a moved leaf may have ended
}

void CrowdBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    if (!crowd_.m_root) return;
    RayLeaves leaves(rayCallback);
    // The traversal stack is a member so that its memory is reused from ray to ray; two rays must
    // not run through it at once.
    crowd_.rayTestInternal(crowd_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                           rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_,
                           leaves);
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    if (!crowd_.m_root) return;
    BoxLeaves leaves(callback);
    crowd_.collideTV(crowd_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), leaves);
}

void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    if (!crowd_.m_root) return;
    // Reinserts one leaf per step, which keeps the tree in shape at a small, steady cost as
    // members move.
    crowd_.optimizeIncremental(1);
    PairMaker pairs(this);
    if (m_sets[DYNAMIC_SET].m_root)
        crowd_.collideTTpersistentStack(crowd_.m_root, m_sets[DYNAMIC_SET].m_root, pairs);
    if (m_sets[FIXED_SET].m_root)
        crowd_.collideTTpersistentStack(crowd_.m_root, m_sets[FIXED_SET].m_root, pairs);
}

void CrowdBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (!crowd_.m_root) return;
    const btDbvtVolume& v = crowd_.m_root->volume;
    // With both of its trees empty the base class reports a zero box at the origin. Merging that
    // with a crowd spanning x 10 to 12 would give 0 to 12, so the crowd's box replaces it.
    if (!m_sets[0].m_root && !m_sets[1].m_root) {
        aabbMin = v.Mins();
        aabbMax = v.Maxs();
        return;
    }
    aabbMin.setMin(v.Mins());
    aabbMax.setMax(v.Maxs());
}

void CrowdBroadphase::resetPool(btDispatcher* dispatcher) {
    // The base class counts only its own leaves and, finding none, restarts the id counter. Live
    // crowd proxies would then share ids with new ones.
    if (crowd_.m_leaves == 0) btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace eng
