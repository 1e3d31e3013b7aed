// Object templates, instances, destruction, handles and scene switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

class Health : public Component {
public:
    float hp = 100;
    static int created;
    static int destroyed;

protected:
    void OnCreate() override { ++created; }
    void OnDestroyed() override { ++destroyed; }
};
int Health::created = 0;
int Health::destroyed = 0;

// Holds references of every kind a designer may wire: into its own tree and out of it.
class Wiring : public Component {
public:
    Handle<SceneObject> muzzle;          // inside the template
    Handle<Health> ownHealth;            // component inside the template
    Handle<Transform> muzzleTransform;   // transform inside the template
    Handle<SceneObject> world;           // outside: kept
    std::vector<Handle<Health>> listed;  // inside, in a list
    TemplateRef projectile;              // another template: kept

    Handle<Health> healthSeenAtCreation;

protected:
    void OnCreate() override { healthSeenAtCreation = ownHealth; }
};

class Singleton : public Component {
public:
    static Handle<Singleton> Instance;

protected:
    void OnCreate() override {
        if (Instance) {
            Destroy(object());
            return;
        }
        Instance = this;
    }
};
Handle<Singleton> Singleton::Instance;

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Health::created = 0;
        Health::destroyed = 0;
    }
    test::TestScene scene;
};

TEST_F(TemplateTest, InstancesGetFreshObjectsAndHandlesIntoTheTemplatePointAtTheCopy) {
    SceneObject& world = scene.Create("World");
    auto projectile = std::make_shared<ObjectTemplate>("Bullet");

    ObjectTemplate enemy("Enemy");
    SceneObject& root = enemy.root();
    root.setTag("Enemy");
    root.setLayer(9);
    root.transform().setLocalPosition({1, 0, 0});
    SceneObject& gun = enemy.CreateObject("Gun");
    SceneObject& muzzle = enemy.CreateObject("Muzzle", &gun);
    muzzle.SetActive(false);
    Health& hp = root.AddComponent<Health>();
    hp.hp = 40;
    Health& gunHp = gun.AddComponent<Health>();
    Wiring& w = root.AddComponent<Wiring>();
    w.muzzle = &muzzle;
    w.ownHealth = &hp;
    w.muzzleTransform = &muzzle.transform();
    w.world = &world;
    w.listed = {&hp, &gunHp};
    w.projectile = projectile;
    EXPECT_EQ(Health::created, 0);  // prototypes never run

    SceneObject* a = scene.engine().Instantiate(enemy, Vec3{5, 0, 5}, Quat::identity());
    SceneObject* b = scene.engine().Instantiate(enemy);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Health::created, 4);  // inside the call

    Wiring* wa = a->GetComponent<Wiring>();
    ASSERT_NE(wa, nullptr);
    SceneObject* aMuzzle =
        a->transform().Find("Gun/Muzzle") ? &a->transform().Find("Gun/Muzzle")->object() : nullptr;
    ASSERT_NE(aMuzzle, nullptr);
    EXPECT_EQ(wa->muzzle.get(), aMuzzle);
    EXPECT_EQ(wa->muzzleTransform.get(), &aMuzzle->transform());
    EXPECT_EQ(wa->ownHealth.get(), a->GetComponent<Health>());
    EXPECT_EQ(wa->healthSeenAtCreation.get(), a->GetComponent<Health>());  // remapped before creation calls
    ASSERT_EQ(wa->listed.size(), 2u);
    EXPECT_EQ(wa->listed[1].get(), a->transform().Find("Gun")->object().GetComponent<Health>());
    EXPECT_EQ(wa->world.get(), &world);
    EXPECT_EQ(wa->projectile, projectile);
    EXPECT_EQ(b->GetComponent<Wiring>()->muzzle.get(), &b->transform().Find("Gun/Muzzle")->object());
    EXPECT_EQ(w.muzzle.get(), &muzzle);  // the template itself is untouched

    EXPECT_EQ(a->GetComponent<Health>()->hp, 40);
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer(), 9);
    EXPECT_FALSE(aMuzzle->activeSelf());
    EXPECT_EQ(a->transform().position(), Vec3(5, 0, 5));
    EXPECT_EQ(b->transform().position(), Vec3(1, 0, 0));  // the template's own pose
}

TEST_F(TemplateTest, InstancesUnderAParentKeepTheTemplatesLocalPose) {
    ObjectTemplate item("Item");
    item.root().transform().setLocalPosition({0, 1, 0});
    SceneObject& holder = scene.Create("Holder");
    holder.transform().setPosition({10, 0, 0});
    SceneObject* copy = scene.engine().Instantiate(item, &holder.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &holder.transform());
    EXPECT_EQ(copy->transform().position(), Vec3(10, 1, 0));
}

TEST_F(TemplateTest, DelayedDestructionCountsScaledSeconds) {
    SceneObject& o = scene.Create("Corpse");
    o.AddComponent<Health>();
    Handle<SceneObject> h = &o;
    scene.engine().Destroy(o, 0.1f);
    scene.Step(4);
    EXPECT_TRUE(h);
    Time::setTimeScale(0);
    scene.Step(20);
    EXPECT_TRUE(h);  // paused
    Time::setTimeScale(1);
    scene.Step();
    EXPECT_FALSE(h);  // the fifth 0.02 s frame
    EXPECT_EQ(Health::destroyed, 1);

    SceneObject& now = scene.Create("Now");
    Handle<SceneObject> hn = &now;
    scene.engine().Destroy(now, 0.0f);
    scene.engine().Destroy(now, 0.0f);  // twice is a no-op
    scene.Step();
    EXPECT_FALSE(hn);
}

TEST_F(TemplateTest, SceneReloadDestroysTheOldObjectsAndAStaticHandleReadsAbsent) {
    int built = 0;
    scene.engine().RegisterScene("Arena", [&](Scene& s) {
        ++built;
        EXPECT_EQ(s.name(), "Arena");
        SceneObject& m = Engine::Current().CreateObject("Manager");
        m.AddComponent<Singleton>();
        m.AddComponent<Health>();
    });
    ASSERT_TRUE(scene.engine().LoadSceneNow("Arena"));
    scene.Step();
    Handle<Singleton> first = Singleton::Instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->object().scene()->name(), &scene.engine().activeScene().name());

    // A second copy in the same scene destroys itself.
    SceneObject& second = scene.Create("Manager2");
    second.AddComponent<Singleton>();
    Handle<SceneObject> secondHandle = &second;
    scene.Step();
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(Singleton::Instance.get(), first.get());

    EXPECT_TRUE(scene.engine().LoadScene("Arena"));
    EXPECT_TRUE(first);  // the switch happens at the end of the frame
    scene.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(built, 2);
    // The reloaded manager found the static empty and claimed it.
    ASSERT_TRUE(Singleton::Instance);
    EXPECT_EQ(Singleton::Instance->object().name(), "Manager");
    EXPECT_EQ(Health::destroyed, 1);

    EXPECT_FALSE(scene.engine().LoadScene("Nowhere"));
    EXPECT_TRUE(scene.log().Has("Scene 'Nowhere' is not registered"));
    Singleton::Instance = nullptr;
}

TEST_F(TemplateTest, KeptObjectsSurviveSceneLoadsAndAsyncLoadsSwitchWhenReady) {
    scene.engine().RegisterScene("Menu", [](Scene&) { Engine::Current().CreateObject("Button"); });
    SceneObject& keeper = scene.Create("Keeper");
    scene.engine().KeepAcrossLoads(keeper);
    Handle<SceneObject> hk = &keeper;
    SceneObject& temp = scene.Create("Temp");
    Handle<SceneObject> ht = &temp;

    scene.Step();
    auto op = scene.engine().LoadSceneAsync("Menu");  // asked between frames: ready after the next one
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(ht);
    scene.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(ht);
    EXPECT_TRUE(hk);
    EXPECT_EQ(scene.engine().activeScene().name(), "Menu");
    EXPECT_NE(scene.engine().FindByName("Button"), nullptr);
    EXPECT_EQ(scene.engine().FindByName("Keeper"), &keeper);
}

TEST_F(TemplateTest, DestroyingTwiceOrDestroyingPrototypesIsHarmless) {
    // An object destroyed twice in one frame, and once more with a delay, goes once.
    SceneObject& o = scene.Create("Twice");
    o.AddComponent<Health>();
    Handle<SceneObject> h = &o;
    scene.engine().Destroy(o);
    scene.engine().Destroy(o);
    scene.engine().Destroy(o, 0.5f);
    scene.Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(Health::destroyed, 1);
    scene.StepSeconds(1.0f);
    EXPECT_EQ(Health::destroyed, 1);

    // A template's root refuses destruction and stays a usable recipe.
    ObjectTemplate t("T");
    t.root().AddComponent<Health>();
    scene.engine().Destroy(t.root());
    EXPECT_TRUE(scene.log().Has("Destroy: 'T' belongs to an object template"));
    scene.engine().Destroy(static_cast<SceneObject*>(nullptr));
    scene.Step();
    EXPECT_EQ(Health::destroyed, 1);
    ASSERT_NE(t.root().GetComponent<Health>(), nullptr);
    SceneObject* copy = scene.engine().Instantiate(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Health>(), nullptr);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Reads its designer value at creation, to check that scene data is in place by then.
class Configured : public Component {
public:
    int value = 0;
    int seenAtCreation = -1;

protected:
    void OnCreate() override { seenAtCreation = value; }
};

TEST(SceneBuildTest, DesignerValuesSetWhileBuildingAreInPlaceAtCreation) {
    test::TestScene scene;
    scene.engine().RegisterScene("Level", [](Scene&) {
        Engine& e = Engine::Current();
        Configured& c = e.CreateObject("Configured").AddComponent<Configured>();
        c.value = 7;                      // set after AddComponent, as a content loader does
        EXPECT_EQ(c.seenAtCreation, -1);  // creation waits until the scene is built
    });
    scene.engine().LoadSceneNow("Level");
    Configured* c = scene.engine().FindFirst<Configured>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->seenAtCreation, 7);

    // Copying a live object copies its current values, and the copy is created inside the call.
    c->value = 9;
    SceneObject* copy = scene.engine().Instantiate(c->object(), Vec3{1, 2, 3}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Configured>()->seenAtCreation, 9);
    EXPECT_EQ(scene.engine().FindAll<Configured>().size(), 2u);
}

TEST(SceneBuildTest, AnAsyncLoadAskedDuringAFrameSwitchesAtTheEndOfTheNextFrame) {
    test::TestScene scene;
    scene.engine().RegisterScene("Next", [](Scene&) {});
    class Asker : public Component {
    public:
        std::shared_ptr<AsyncSceneLoad> op;

    protected:
        void OnUpdate() override {
            if (!op) op = Engine::Current().LoadSceneAsync("Next");
        }
    };
    Asker& a = scene.Spawn<Asker>("asker");
    scene.Step();
    std::shared_ptr<AsyncSceneLoad> op = a.op;
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    scene.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scene.engine().activeScene().name(), "Next");
}

}  // namespace
}  // namespace eng
