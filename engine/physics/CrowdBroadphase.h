// Internal to engine/physics: Bullet's two-tree broadphase with a third tree for crowd members
// (CrowdSeparation.h says who they are). Crowd members never pair with each other, so their tree is
// never collided with itself: each step it is collided with the dynamic tree (the player, rounds,
// other bodies) and with the fixed tree (static obstacles) only. In a packed crowd of thousands that
// self-collision is most of the broadphase's work, and all of it would be refused by the pair filter.
// Queries (rays, sweeps, box tests) see all three trees.
#pragma once

#include "engine/physics/BulletBridge.h"

namespace eng {

class CrowdBroadphase final : public btDbvtBroadphase {
public:
    // Whether the collision object behind a new proxy is a crowd member.
    using CrowdTest = bool (*)(const void* context, const btCollisionObject* object);
    void setCrowdTest(CrowdTest test, const void* context) {
        test_ = test;
        context_ = context;
    }
    int crowdProxyCount() const { return crowd_.m_leaves; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    // A stage number Bullet's own trees never use: marks a proxy of the crowd tree.
    static constexpr int kCrowdStage = STAGECOUNT + 1;
    static bool InCrowd(const btBroadphaseProxy* p) {
        return static_cast<const btDbvtProxy*>(p)->stage == kCrowdStage;
    }

    btDbvt crowd_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    CrowdTest test_ = nullptr;
    const void* context_ = nullptr;
};

}  // namespace eng
