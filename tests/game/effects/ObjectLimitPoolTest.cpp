#include "game/effects/ObjectLimitPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestScene.h"

namespace {

// Frames of 0.25 s, exact in binary, so lifetimes run out on a known frame.
struct Pool : ::testing::Test {
    eng::test::TestScene scene{0.25f};
    ObjectLimitPool* pool = nullptr;

    void Make(int capacity, int perUpdate) {
        pool = &scene.Spawn<ObjectLimitPool>("Pool");
        pool->Capacity = capacity;
        pool->ElementsPerUpdate = perUpdate;
        scene.Step();
    }
    eng::Handle<eng::SceneObject> Register(float lifetime, const std::string& name = "Body") {
        eng::SceneObject& o = scene.Create(name);
        pool->AddToPool(&o, lifetime);
        return eng::Handle<eng::SceneObject>(o);
    }
    // The frame (counted from now) at the end of which the object is gone, or -1 within `limit`.
    int FramesUntilGone(const eng::Handle<eng::SceneObject>& h, int limit) {
        for (int f = 1; f <= limit; ++f) {
            scene.Step();
            if (!h) return f;
        }
        return -1;
    }
};

TEST_F(Pool, TheFirstFrameMakesEverySlotFree) {
    Make(4, 4);
    ASSERT_EQ(pool->Pool.size(), 4u);
    EXPECT_EQ(pool->freeElements, 4);
    for (const auto& e : pool->Pool) {
        EXPECT_FALSE(e.GO);
        EXPECT_EQ(e.lifetime, 0);
    }
}

TEST_F(Pool, AFullRingEvictsTheOldestRegistration) {
    Make(3, 0);
    auto a = Register(100, "A");
    auto b = Register(100, "B");
    auto c = Register(100, "C");
    EXPECT_EQ(pool->freeElements, 0);
    auto d = Register(100, "D");
    scene.Step();
    EXPECT_FALSE(a);
    EXPECT_TRUE(b && c && d);
    EXPECT_EQ(pool->Pool[0].GO.get(), d.get());  // the first slot is reused
    EXPECT_EQ(pool->freeElements, 0);

    auto e = Register(100, "E");  // then the next oldest
    scene.Step();
    EXPECT_FALSE(b);
    EXPECT_EQ(pool->Pool[1].GO.get(), e.get());
}

TEST_F(Pool, SeekFreeLooksFromTheStartAroundTheRing) {
    Make(4, 0);
    Register(100);  // slot 0
    Register(100);  // slot 1
    Register(100);  // slot 2
    EXPECT_EQ(pool->SeekFree(0), 3);
    EXPECT_EQ(pool->SeekFree(3), 3);
    EXPECT_EQ(pool->SeekFree(-1), 3);
    Register(100);  // slot 3: none free
    EXPECT_EQ(pool->SeekFree(2), 3);
    EXPECT_EQ(pool->SeekFree(3), 0);
}

// Sweeping the whole ring every frame: each slot loses exactly the frame time.
TEST_F(Pool, AWholeRingSweepExpiresAtTheAccumulatedLifetime) {
    Make(4, 4);
    auto body = Register(1);
    auto longer = Register(1.5f);
    EXPECT_EQ(pool->freeElements, 2);
    EXPECT_EQ(FramesUntilGone(body, 10), 4);
    EXPECT_EQ(pool->freeElements, 3);
    EXPECT_EQ(FramesUntilGone(longer, 10), 2);
    EXPECT_EQ(pool->freeElements, 4);
}

// A sweep over two frames: each visit subtracts the time since the sweep last wrapped, so an early
// slot loses a quarter second per half-second sweep and outlives its lifetime; a late slot loses
// the whole sweep.
TEST_F(Pool, ASweepOverSeveralFramesLetsEarlySlotsOutliveTheirLifetime) {
    Make(4, 2);  // the first frame examined slots 0 and 1
    auto early = Register(1, "Slot0");
    Register(100, "Slot1");
    auto late = Register(1, "Slot2");
    EXPECT_EQ(FramesUntilGone(late, 20), 5);
    EXPECT_TRUE(early);
    EXPECT_EQ(FramesUntilGone(early, 20), 3);  // 8 frames, 2 s, in all
}

TEST_F(Pool, NoExpiryWhenNoSlotsAreExaminedPerFrame) {
    Make(2, 0);
    auto a = Register(0.25f, "A");
    auto b = Register(0.25f, "B");
    EXPECT_EQ(FramesUntilGone(a, 40), -1);
    EXPECT_TRUE(b);
    auto c = Register(1, "C");
    scene.Step();
    EXPECT_FALSE(a);
    EXPECT_TRUE(b && c);
}

TEST_F(Pool, AnObjectDestroyedElsewhereStillFreesItsSlotOnExpiry) {
    Make(2, 2);
    auto a = Register(0.5f);
    eng::Destroy(a.get());
    scene.Step();
    ASSERT_FALSE(a);
    scene.Step(2);
    EXPECT_EQ(pool->freeElements, 2);
    EXPECT_FALSE(pool->Pool[0].GO);
}

// Bad designer data and early registrations do not index outside the ring.
TEST(PoolSetup, ACapacityBelowOneIsRefusedWithAMessageAndOneSlotIsKept) {
    eng::test::TestScene scene;
    auto& pool = scene.Spawn<ObjectLimitPool>("Bodies");
    pool.Capacity = 0;
    pool.ElementsPerUpdate = 3;
    scene.Step(2);
    EXPECT_EQ(scene.log().lines(),
              std::vector<std::string>{
                  "ObjectLimitPool on 'Bodies': Capacity 0 is below 1; the pool keeps 1 slot"});
    EXPECT_EQ(pool.Capacity, 1);
    ASSERT_EQ(pool.Pool.size(), 1u);
}

TEST(PoolSetup, ARegistrationBeforeTheFirstFrameStartsTheRingAndIsKept) {
    eng::test::TestScene scene;
    auto& pool = scene.Spawn<ObjectLimitPool>("Bodies");
    pool.Capacity = 2;
    eng::SceneObject& body = scene.Create("Body");
    pool.AddToPool(&body, 100);
    scene.Step();
    ASSERT_EQ(pool.Pool.size(), 2u);
    EXPECT_EQ(pool.Pool[0].GO.get(), &body);
    EXPECT_EQ(pool.freeElements, 1);
}

}  // namespace
