// Blood pools and death ragdolls against the effect budget.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentEvents.h"
#include "game/effects/BloodPool.h"
#include "game/effects/BloodPoolOnCollision.h"
#include "game/effects/BloodPoolOnDeath.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/effects/ObjectLimitPool.h"
#include "game/effects/RagdollOnDeath.h"
#include "game/run/Character_Base.h"
#include "tests/support/TestScene.h"

namespace {

constexpr int kGround = 9;

class Body : public Character_Base {
public:
    Body() = default;
    Body(const Body&) = default;
};

struct PoolMark : eng::Component {
    PoolMark() = default;
    PoolMark(const PoolMark&) = default;
};

eng::TemplateRef PoolTemplate() {
    auto t = std::make_shared<eng::ObjectTemplate>("Pool");
    t->root().AddComponent<PoolMark>();
    return t;
}

// A scene with ground (a box on the ground layer, top at y = 0) and the effect budget with a blood
// register of `capacity` slots.
struct Gore {
    eng::test::TestScene scene;
    ObjectLimitPool* blood = nullptr;
    LevelQualitySettings* budget = nullptr;

    explicit Gore(int capacity = 3, int ragdolls = 10) {
        auto& ground = scene.Create("Ground");
        ground.setLayer(kGround);
        ground.transform().setPosition({0, -0.5f, 0});
        ground.AddComponent<eng::BoxCollider>(eng::Vec3{40, 1, 40});
        blood = &scene.Spawn<ObjectLimitPool>("Blood");
        blood->Capacity = capacity;
        blood->ElementsPerUpdate = capacity;
        budget = &scene.Spawn<LevelQualitySettings>("Budget");
        budget->BloodPool = blood;
        budget->BloodLifetime = 120;
        budget->RagdollsAtOnce = ragdolls;
        scene.Step();
    }
    int Pools() { return static_cast<int>(scene.engine().FindAll<PoolMark>().size()); }

    HealthController& Character(const eng::Vec3& at, float hp = 10) {
        auto& o = scene.Create("Character");
        o.transform().setPosition(at);
        o.AddComponent<Body>();
        auto& h = o.AddComponent<HealthController>();
        h.MaxHP = h.currentHP = hp;
        return h;
    }
};

// One pool per death, 0.7 behind the character and just above the ground; the blood register keeps
// at most its capacity (the oldest pools go), and a fatal hit over a gap makes none and never retries.
TEST(BloodPoolOnDeath, OnePoolPerDeathBoundedByTheBloodRegister) {
    Gore g(3);
    std::vector<BloodPoolOnDeath*> fx;
    for (int i = 0; i < 5; ++i) {
        HealthController& h = g.Character({static_cast<float>(i) * 2, 0, 0});
        auto& d = h.object().AddComponent<BloodPoolOnDeath>();
        d.GroundLayer = eng::LayerMask(1u << kGround);
        d.PoolPrefab = PoolTemplate();
        fx.push_back(&d);
    }
    g.scene.Step();
    for (BloodPoolOnDeath* d : fx) {
        d->MyHealth->ChangeHP(-3);  // not fatal
        EXPECT_EQ(g.Pools(), 0);
    }
    fx[0]->MyHealth->ChangeHP(-20);
    fx[0]->MyHealth->ChangeHP(-20);  // a dead controller ignores it; one pool in any case
    g.scene.Step();
    auto pools = g.scene.engine().FindAll<PoolMark>();
    ASSERT_EQ(pools.size(), 1u);
    const eng::Vec3 at = pools[0]->transform().position();
    EXPECT_NEAR(at.z, -0.7f, 1e-3f);
    EXPECT_GE(at.y, -1e-3f);
    EXPECT_LE(at.y, 0.1f + 1e-3f);

    for (size_t i = 1; i < fx.size(); ++i) fx[i]->MyHealth->ChangeHP(-20);
    g.scene.Step();
    EXPECT_EQ(g.Pools(), 3);

    // Over a gap: no pool, and the component has spent its one attempt.
    HealthController& over = g.Character({100, 0, 0});
    auto& d = over.object().AddComponent<BloodPoolOnDeath>();
    d.GroundLayer = eng::LayerMask(1u << kGround);
    d.PoolPrefab = PoolTemplate();
    g.scene.Step();
    over.ChangeHP(-20);
    EXPECT_TRUE(d.spawned);
    g.scene.Step();
    EXPECT_EQ(g.Pools(), 3);
}

eng::Collision Hit(eng::Collider& other, float speed) {
    eng::Collision c;
    c.collider = &other;
    c.relativeVelocity = {0, -speed, 0};
    c.contactCount = 1;
    c.contacts[0].point = {1, 0, 2};
    return c;
}

// A root copies itself onto every body below it; a part splashes on hard ground impacts only, at
// most once a second.
TEST(BloodPoolOnCollision, SplashesOnHardGroundImpactsOncePerSecond) {
    Gore g(10);
    auto& root = g.scene.Create("Ragdoll");
    auto& limb = g.scene.Create("Limb", &root);
    limb.AddComponent<eng::SphereCollider>(0.1f);
    limb.AddComponent<eng::RigidBody>().setUseGravity(false);
    auto& fx = root.AddComponent<BloodPoolOnCollision>();
    fx.itsRoot = true;
    fx.PoolsPrefabs = {PoolTemplate()};
    fx.speedLimit = 2;
    fx.GroundLayer = eng::LayerMask(1u << kGround);
    auto& wall = g.scene.Create("Wall");
    auto& wallCollider = wall.AddComponent<eng::BoxCollider>(eng::Vec3{1, 1, 1});
    g.scene.Step();
    auto* copy = limb.GetComponent<BloodPoolOnCollision>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->itsRoot);
    EXPECT_EQ(copy->PoolsPrefabs, fx.PoolsPrefabs);
    ASSERT_EQ(fx.Rs.size(), 1u);
    eng::Collider& ground = *g.scene.engine().FindFirst<eng::BoxCollider>();

    eng::ComponentEvents::CollisionEnter(limb, Hit(ground, 2));        // exactly the limit
    eng::ComponentEvents::CollisionEnter(limb, Hit(wallCollider, 9));  // not ground
    EXPECT_FLOAT_EQ(copy->_cd, 0);
    g.scene.Step();
    EXPECT_EQ(g.Pools(), 0);

    eng::ComponentEvents::CollisionEnter(limb, Hit(ground, 5));
    g.scene.StepSeconds(0.5f);
    eng::ComponentEvents::CollisionEnter(limb, Hit(ground, 5));
    g.scene.Step();
    auto pools = g.scene.engine().FindAll<PoolMark>();
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0]->transform().position(), (eng::Vec3{1, 0, 2}));
    EXPECT_EQ(g.blood->Pool.size(), 10u);
    g.scene.StepSeconds(0.6f);
    eng::ComponentEvents::CollisionEnter(limb, Hit(ground, 5));
    g.scene.Step();
    EXPECT_EQ(g.Pools(), 2);
}

// A body of two parts under one health controller.
struct Ragdolled {
    eng::SceneObject* root;
    eng::RigidBody* spine;
    eng::RigidBody* arm;
    RagdollOnDeath* fx;
};

Ragdolled MakeRagdoll(Gore& g, float x) {
    HealthController& h = g.Character({x, 1, 0});
    auto& spine = g.scene.Create("SPINE_01", &h.object());
    spine.AddComponent<eng::SphereCollider>(0.1f);
    auto& spineBody = spine.AddComponent<eng::RigidBody>();
    auto& arm = g.scene.Create("Arm", &h.object());
    arm.AddComponent<eng::SphereCollider>(0.1f);
    auto& armBody = arm.AddComponent<eng::RigidBody>();
    auto& fx = h.object().AddComponent<RagdollOnDeath>();
    return {&h.object(), &spineBody, &armBody, &fx};
}

// Kinematic while alive; at death dynamic within the budget; with the budget full the body stays
// animated; destroying a ragdoll frees its slot.
TEST(RagdollOnDeath, RagdollsOnlyWithinTheBudget) {
    Gore g(3, 2);
    EXPECT_EQ(RagdollOnDeath::TotalPosibleRagdolls, 2);
    EXPECT_EQ(RagdollOnDeath::CurrentRagdolls, 0);
    std::vector<Ragdolled> bodies;
    for (int i = 0; i < 3; ++i) bodies.push_back(MakeRagdoll(g, static_cast<float>(i) * 3));
    g.scene.Step();
    for (const Ragdolled& b : bodies) {
        EXPECT_TRUE(b.spine->isKinematic());
        EXPECT_FALSE(b.spine->object().GetComponent<eng::Collider>()->enabled());
    }
    for (const Ragdolled& b : bodies) b.fx->MyHealth->ChangeHP(-100);
    EXPECT_TRUE(bodies[0].fx->Ragdolled);
    EXPECT_TRUE(bodies[1].fx->Ragdolled);
    EXPECT_FALSE(bodies[2].fx->Ragdolled);
    EXPECT_FALSE(bodies[0].spine->isKinematic());
    EXPECT_TRUE(bodies[0].spine->object().GetComponent<eng::Collider>()->enabled());
    EXPECT_TRUE(bodies[2].spine->isKinematic());
    EXPECT_EQ(RagdollOnDeath::CurrentRagdolls, 2);

    g.scene.engine().Destroy(*bodies[0].root);
    g.scene.Step();
    EXPECT_EQ(RagdollOnDeath::CurrentRagdolls, 1);
}

// The spine part is always thrown backwards (against the facing), whatever its letter case.
TEST(RagdollOnDeath, SpinePartsAreAlwaysThrownBackwards) {
    Gore g;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        eng::Random::SetSeed(seed);
        Ragdolled b = MakeRagdoll(g, static_cast<float>(seed) * 3);
        b.spine->setUseGravity(false);
        b.arm->setUseGravity(false);
        g.scene.Step();
        b.fx->MyHealth->ChangeHP(-100);
        g.scene.Step(3);
        EXPECT_LT(b.spine->velocity().z, -0.1f) << "seed " << seed;
        g.scene.engine().Destroy(*b.root);
        g.scene.Step();
    }
}

// A body that describes its ragdoll: a hips part and an arm hung from it.
struct Described {
    eng::SceneObject* root;
    eng::SceneObject* hips;
    eng::SceneObject* arm;
    RagdollOnDeath* fx;
};

Described MakeDescribed(Gore& g, float x) {
    HealthController& h = g.Character({x, 1, 0});
    auto& hips = g.scene.Create("Hips", &h.object());
    auto& arm = g.scene.Create("Arm", &hips);
    arm.transform().setLocalPosition({0.2f, 0, 0});
    auto& fx = h.object().AddComponent<RagdollOnDeath>();
    fx.PartsLayer = 8;
    RagdollPart hipsPart;
    hipsPart.bone = &hips.transform();
    hipsPart.mass = 2;
    RagdollPart armPart;
    armPart.bone = &arm.transform();
    armPart.parent = &hips.transform();
    armPart.center = {0, -0.1f, 0};
    armPart.mass = 0.5f;
    fx.Parts = {hipsPart, armPart};
    return {&h.object(), &hips, &arm, &fx};
}

// The described parts exist only from a death within the budget, as dynamic jointed bodies on the
// parts' layer; a full budget builds nothing; the parts go with the corpse and free the slot.
TEST(RagdollOnDeath, DescribedPartsAreBuiltAtDeathWithinTheBudgetAndGoWithTheCorpse) {
    Gore g(3, 1);
    Described a = MakeDescribed(g, 0);
    Described b = MakeDescribed(g, 3);
    auto bodies = [&] { return g.scene.engine().FindAll<eng::RigidBody>().size(); };
    g.scene.Step();
    EXPECT_EQ(bodies(), 0u);
    EXPECT_TRUE(a.fx->Rbs.empty());
    EXPECT_TRUE(a.fx->Cs.empty());

    a.fx->MyHealth->ChangeHP(-100);
    ASSERT_TRUE(a.fx->Ragdolled);
    ASSERT_EQ(a.fx->Rbs.size(), 2u);
    auto* hipsBody = a.hips->GetComponent<eng::RigidBody>();
    auto* armBody = a.arm->GetComponent<eng::RigidBody>();
    ASSERT_NE(hipsBody, nullptr);
    ASSERT_NE(armBody, nullptr);
    EXPECT_FALSE(armBody->isKinematic());
    EXPECT_FLOAT_EQ(armBody->mass(), 0.5f);
    EXPECT_EQ(a.arm->layer(), 8);
    auto* capsule = a.arm->GetComponent<eng::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->enabled());
    EXPECT_EQ(capsule->center(), (eng::Vec3{0, -0.1f, 0}));
    EXPECT_EQ(a.hips->GetComponent<eng::ConfigurableJoint>(), nullptr);
    auto* joint = a.arm->GetComponent<eng::ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), hipsBody);

    b.fx->MyHealth->ChangeHP(-100);  // the budget of one is taken
    EXPECT_FALSE(b.fx->Ragdolled);
    EXPECT_EQ(bodies(), 2u);
    EXPECT_EQ(b.arm->GetComponent<eng::Collider>(), nullptr);

    const float y = a.arm->transform().position().y;
    g.scene.Step(10);
    EXPECT_LT(a.arm->transform().position().y, y);  // it falls
    g.scene.engine().Destroy(*a.root);
    g.scene.Step();
    EXPECT_EQ(bodies(), 0u);
    EXPECT_EQ(RagdollOnDeath::CurrentRagdolls, 0);
}

}  // namespace
