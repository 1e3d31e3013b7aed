// Object health and the reactions designers wire to collision sensors.
#include <gtest/gtest.h>

#include "avatar/objects/CollisionHealthController.h"
#include "avatar/objects/CollisionMaterialController.h"
#include "avatar/objects/ObjectActiveController.h"
#include "avatar/objects/ObjectColorVisual.h"
#include "avatar/objects/ObjectDestroyController.h"
#include "avatar/objects/ObjectHealthController.h"
#include "avatar/objects/ObjectImpulsePhysics.h"
#include "avatar/objects/ObjectOverallAudio.h"
#include "avatar/objects/ObjectSnapPhysics.h"
#include "avatar/objects/ObjectSpawnController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "tests/avatar/objects/ObjectTestSupport.h"
#include "tests/support/TestScene.h"

namespace {

using avatar_test::CallRecorder;
using eng::Vec3;

// Covers health first, then the components that react to a contact record. The tests hand those
// reactions a record directly, without running a sensor, and read the outcome from the recorder's
// string, the component's fields or the scene. The impulse test is the exception and lets the
// physics world make the contact.
class HealthAndReactionsTest : public ::testing::Test {
protected:
    void SetUp() override { avatar_test::RegisterTypes(); }

    // A health controller whose events all write to the recorder, which reads the health at each call.
    ObjectHealthController& Health(float health, float max = 100) {
        auto& h = scene.Spawn<ObjectHealthController>("Crate");
        h.maxHealth = max;
        // Written to the field rather than through setHealth(), so preparing a test raises no
        // event.
        h.health = health;
        avatar_test::Wire(h.OnHealthChanged, rec, "Pair");
        avatar_test::Wire(h.OnMaxHealthChanged, rec, "Pair");
        // Builds a bound call by hand, as a designer's wiring would store it: target object,
        // component, and the method by name. "Ping" takes no arguments, so these events look alike
        // in the recorder and are told apart by their number and order.
        auto wire = [&](eng::BoundCallList<>& list, const char* name) {
            eng::BoundCall c;
            c.object = &rec.object();
            c.component = &rec;
            c.onComponent = true;
            c.method = "Ping";
            list.calls.push_back(c);
            names.push_back(name);
        };
        wire(h.OnDeath, "Death");
        wire(h.OnResurrect, "Resurrect");
        wire(h.OnHealthIncreased, "Increased");
        wire(h.OnHealthDecreased, "Decreased");
        // The recorder adds this value in brackets to each call. It holds a reference to the
        // newest controller, and a later Health() call replaces it.
        rec.probe = [&h] { return std::to_string(static_cast<int>(h.Health())); };
        return h;
    }
    // A record with the touched collider alone. The object needs a collider first, or the field
    // has nothing to point to.
    CollisionData Touching(eng::SceneObject& o) {
        CollisionData d;
        d.OtherCollider = o.GetComponent<eng::Collider>();
        return d;
    }

    eng::test::TestScene scene;
    CallRecorder& rec = scene.Spawn<CallRecorder>("Listener");
    std::vector<std::string> names;
};

TEST_F(HealthAndReactionsTest, SettingHealthClampsAndRaisesItsEventsBeforeStoring) {
    struct Case {
        float from, set;
        const char* calls;  // Pair(old,new), then Ping per parameterless event, each with the health read
        float after;
    };
    const Case cases[] = {
        {100, 150, "", 100},
        {10, -5, "Pair(10,0)[10] Ping[10] Ping[10] ", 0},  // OnDeath, then OnHealthDecreased
        {0, 30, "Pair(0,30)[0] Ping[0] Ping[0] ", 30},     // OnResurrect, then OnHealthIncreased
        {50, 60, "Pair(50,60)[50] Ping[50] ", 60},
    };
    for (const Case& c : cases) {
        rec.calls.clear();
        ObjectHealthController& h = Health(c.from);
        h.setHealth(c.set);
        EXPECT_EQ(rec.calls, c.calls) << c.from << " -> " << c.set;
        EXPECT_FLOAT_EQ(h.health, c.after);
    }
}

TEST_F(HealthAndReactionsTest, LoweringTheMaximumAnnouncesItThenTheHealthChange) {
    ObjectHealthController& h = Health(80);
    // The health of 80 no longer fits under 50, so a second change follows the first. Listeners
    // still read 80 during both, and 50 is stored at the end.
    h.setMaxHealth(50);
    EXPECT_EQ(rec.calls, "Pair(100,50)[80] Pair(80,50)[80] Ping[80] ");
    EXPECT_FLOAT_EQ(h.health, 50);
    h.setMaxHealth(0);
    EXPECT_FLOAT_EQ(h.NormalizedHealth(), 0.0f);  // not 0 / 0
    // Full health means the maximum, which is 0 here, so the result is 0 and not some earlier
    // value.
    h.SetFullHealth();
    EXPECT_FLOAT_EQ(h.health, 0);
}

TEST_F(HealthAndReactionsTest, HealthSetByItsOwnListenerIsTheOneThatStays) {
    auto& h = scene.Spawn<ObjectHealthController>("Phoenix");
    h.health = 10;
    // OnDeath brings it back at once: the outer store of 0 must not overwrite the 100.
    eng::BoundCall revive;
    revive.object = &h.object();
    revive.component = &h;
    revive.onComponent = true;
    revive.method = "SetFullHealth";
    h.OnDeath.calls.push_back(revive);
    // The calls nest: setHealth(0) raises OnDeath, which runs SetFullHealth() and stores 100
    // before the outer call gets to its own store. The outer call must then give way to the newer
    // value.
    h.setHealth(0);
    EXPECT_FLOAT_EQ(h.health, 100);
}

TEST_F(HealthAndReactionsTest, ContinuousChangeFollowsTheTimeScaleAndDropsGoneTargets) {
    ObjectHealthController& a = scene.Spawn<ObjectHealthController>("A");
    a.object().AddComponent<eng::BoxCollider>();
    // Both colliders lead to the controller on A, yet each counts as an entry of its own, so A is
    // hurt twice per step while both touch.
    eng::SceneObject& part = scene.Create("Part", &a.object());  // a child collider reaches its parent
    part.AddComponent<eng::BoxCollider>();
    eng::SceneObject& rock = scene.Create("Rock");  // no health above it
    rock.AddComponent<eng::BoxCollider>();
    auto& hurt = scene.Spawn<CollisionHealthController>("Lava");
    hurt.HealthDelta = -1;
    hurt.AddCollision(Touching(a.object()));
    hurt.AddCollision(Touching(part));
    hurt.AddCollision(Touching(part));  // already tracked
    hurt.AddCollision(Touching(rock));
    // Four calls leave two entries: the repeated part is refused, and the rock has no health
    // controller to track.
    EXPECT_EQ(hurt.healthControllers.size(), 2u);

    eng::Time::setTimeScale(0.5f);
    scene.Step();  // 0.01 s of game time: no physics step yet
    // The second call brings game time to 0.02 s and the first physics step. Each entry takes 1 *
    // 0.5 from A, so 100 becomes 99.
    scene.Step();
    EXPECT_FLOAT_EQ(a.health, 99.0f);  // one step, two colliders, 0.5 each

    hurt.RemoveCollision(Touching(part));
    // One entry for A is still tracked when its object goes, so the component must check its
    // targets before changing their health.
    scene.engine().Destroy(a.object());
    scene.Step(4);  // the gone target is dropped, nothing fails
    EXPECT_TRUE(hurt.healthControllers.empty());

    // A single change through the sensor's record, cached for the next hit.
    ObjectHealthController& b = scene.Spawn<ObjectHealthController>("B");
    b.object().AddComponent<eng::BoxCollider>();
    hurt.HealthDelta = -30;
    hurt.SetHealth(Touching(b.object()));
    hurt.SetHealth(Touching(b.object()));
    hurt.SetHealth(Touching(rock));  // nothing to hurt
    // Two hits of 30 take 100 down to 40. The time scale is still 0.5 here, so single changes are
    // not scaled as continuous ones are.
    EXPECT_FLOAT_EQ(b.health, 40.0f);
    // The rock has no controller, and touching it last must not clear the one cached for B.
    EXPECT_EQ(hurt.cachedController.get(), &b);
}

TEST_F(HealthAndReactionsTest, MaterialEventsFireByMaterialNameOnceUnlessAskedEveryTime) {
    // The index is built at creation: build a new object with the events set before it is created.
    eng::ObjectTemplate tmpl("Walker");
    auto& proto = tmpl.root().AddComponent<CollisionMaterialController>();
    // Grass is listed twice on purpose. The recorder sees "Ping" but no "Pair", so the first entry
    // of a name is the one that counts.
    proto.MaterialEvents = {{"Grass", {}}, {"Stone", {}}, {"Grass", {}}};
    avatar_test::Wire(proto.MaterialEvents[0].OnCollide, rec, "Ping");
    avatar_test::Wire(proto.MaterialEvents[1].OnCollide, rec, "Pong");
    avatar_test::Wire(proto.MaterialEvents[2].OnCollide, rec, "Pair");
    auto* walker = scene.engine().Instantiate(tmpl)->GetComponent<CollisionMaterialController>();

    eng::SceneObject& grass = scene.Create("Lawn");
    auto& lawn = grass.AddComponent<eng::BoxCollider>();
    lawn.setSharedMaterial(std::make_shared<eng::PhysicsMaterial>(eng::PhysicsMaterial{"Grass", 0.6f, 0}));
    // Asking for the collider's own material changes the name it carries, so the lookup has to
    // match "Grass" in spite of the added suffix.
    lawn.material();  // its own copy, named "Grass (Instance)"
    eng::SceneObject& bare = scene.Create("Bare");
    bare.AddComponent<eng::BoxCollider>();  // no material at all
    eng::SceneObject& stone = scene.Create("Path");
    stone.AddComponent<eng::BoxCollider>().setSharedMaterial(
        std::make_shared<eng::PhysicsMaterial>(eng::PhysicsMaterial{"Stone", 0.6f, 0}));

    walker->UpdateMaterial(Touching(grass));
    walker->UpdateMaterial(Touching(grass));  // same surface again: nothing
    walker->UpdateMaterial(Touching(stone));
    // A surface without a material fires nothing but still replaces the remembered name, leaving
    // it empty.
    walker->UpdateMaterial(Touching(bare));
    EXPECT_EQ(rec.calls, "Ping Pong ");
    EXPECT_EQ(walker->material, "");
    // From here a repeated surface fires as well, so two stone contacts add two more "Pong" calls.
    walker->InvokeEveryCollision = true;
    walker->UpdateMaterial(Touching(stone));
    walker->UpdateMaterial(Touching(stone));
    EXPECT_EQ(rec.calls, "Ping Pong Pong Pong ");
}

TEST_F(HealthAndReactionsTest, SnapAttachesTheOutermostBodyOnceAndDetachKeepsTheWorldPose) {
    eng::SceneObject& platform = scene.Create("Platform");
    // Raised by 1 so that attaching has something to get wrong: to stay at (2, 0, 0) in the world,
    // the cart needs a local position of (2, -1, 0).
    platform.transform().setPosition({0, 1, 0});
    auto& snap = platform.AddComponent<ObjectSnapPhysics>();
    eng::SceneObject& cart = scene.Create("Cart");
    cart.transform().setPosition({2, 0, 0});
    cart.AddComponent<eng::RigidBody>().setKinematic(true);
    eng::SceneObject& wheel = scene.Create("Wheel", &cart);
    wheel.AddComponent<eng::RigidBody>().setKinematic(true);
    wheel.AddComponent<eng::BoxCollider>();
    eng::SceneObject& loose = scene.Create("Loose");
    loose.AddComponent<eng::BoxCollider>();  // no body: ignored

    // The touched collider is on the wheel, which has a body too, but the cart above it is the
    // outermost body. Attaching the wheel alone would pull it off the cart.
    snap.Attach(Touching(wheel));
    snap.Attach(Touching(wheel));  // again: recorded once, not re-parented
    snap.Attach(Touching(loose));
    EXPECT_EQ(cart.transform().parent(), &platform.transform());
    ASSERT_EQ(snap.children.size(), 1u);
    EXPECT_EQ(snap.children[0].child.get(), &cart);
    EXPECT_EQ(cart.transform().position(), Vec3(2, 0, 0));
    // The repeated and the ignored attach must also pass without a line in the log.
    EXPECT_TRUE(scene.log().lines().empty());

    // Given the wheel again, Detach has to climb to the same cart that Attach recorded, or the
    // entry would stay behind.
    snap.Detach(Touching(wheel));
    EXPECT_EQ(cart.transform().parent(), nullptr);
    EXPECT_EQ(cart.transform().position(), Vec3(2, 0, 0));
    EXPECT_TRUE(snap.children.empty());
}

TEST_F(HealthAndReactionsTest, ImpulseReplacesTheVelocityInTheObjectsAxes) {
    eng::SceneObject& pad = scene.Create("Pad");
    pad.transform().setRotation(eng::Quat::Euler(0, 90, 0));
    pad.AddComponent<eng::BoxCollider>(Vec3{2, 2, 2}).setTrigger(true);
    auto& impulse = pad.AddComponent<ObjectImpulsePhysics>();
    // The length of 2 is deliberate: the ball must leave at 5, the power, and not at 10, so the
    // direction counts without its length.
    impulse.Direction = {0, 0, 2};
    impulse.Power = 5;
    eng::SceneObject& ball = scene.Create("Ball");
    ball.transform().setPosition({0, 3, 0});
    auto& body = ball.AddComponent<eng::RigidBody>();
    ball.AddComponent<eng::BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
    // Without gravity the ball keeps exactly the velocity it is given, so a y of 0 afterwards
    // shows that the fall of -20 was replaced and not added to.
    body.setUseGravity(false);
    body.setVelocity({0, -20, 0});
    // The ball's underside starts at 2.75 and the pad's top is at 1, a gap it covers in under 0.1
    // s. The limit of 30 steps ends the wait if the trigger fails to fire.
    scene.StepUntil([&] { return body.velocity().x > 1; }, 30);
    EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f);  // forward turned to +x
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-3f);
}

TEST_F(HealthAndReactionsTest, DestroySpawnAndActivateDoWhatTheyAreWiredTo) {
    eng::SceneObject& box = scene.Create("Box");
    auto& d = box.AddComponent<ObjectDestroyController>();
    auto& active = box.AddComponent<ObjectActiveController>();
    auto& spawn = box.AddComponent<ObjectSpawnController>();
    eng::SceneObject& lid = scene.Create("Lid", &box);
    eng::SceneObject& side = scene.Create("Side", &box);
    auto& extra = lid.AddComponent<CallRecorder>();
    (void)extra;

    // Given a component, Destroy removes that component and leaves its object, so the lid is still
    // one of the two children.
    d.Destroy(eng::Handle<eng::Component>(lid.GetComponent<CallRecorder>()));
    scene.Step();
    EXPECT_EQ(lid.GetComponent<CallRecorder>(), nullptr);
    EXPECT_EQ(box.transform().childCount(), 2);

    auto tmpl = std::make_shared<eng::ObjectTemplate>("Coin");
    tmpl->root().transform().setLocalPosition({0, 2, 0});
    spawn.Instantiate(tmpl);
    ASSERT_EQ(box.transform().childCount(), 3);
    // The new object comes after Lid and Side at index 2 and keeps the template's position as its
    // local one, relative to the box.
    EXPECT_EQ(box.transform().child(2)->localPosition(), Vec3(0, 2, 0));

    d.DestroyChildren();
    scene.Step();
    EXPECT_EQ(box.transform().childCount(), 0);
    (void)side;

    // The controller acts on its own object, so the box goes inactive and both readings must
    // agree.
    active.setActive(false);
    EXPECT_FALSE(box.activeSelf());
    EXPECT_FALSE(active.Active());
}

TEST_F(HealthAndReactionsTest, ColourAndSoundFollowTheirDesignerValues) {
    eng::SceneObject& lamp = scene.Create("Lamp");
    auto& r = lamp.AddComponent<eng::MeshRenderer>();
    auto shared = std::make_shared<eng::Material>("Glass");
    // Set as shared so the test can tell whether the tint writes to the renderer's own copy or to
    // the asset that others may use.
    r.setSharedMaterials({shared});
    auto& tint = lamp.AddComponent<ObjectColorVisual>();
    tint.AlbedoColor = eng::Color(1, 0, 0, 1);
    tint.EmissionColor = eng::Color(0.5f, 0.5f, 1, 1);
    tint.EmissionPower = 2;
    scene.Step(2);
    EXPECT_EQ(r.materials()[0]->color(), eng::Color(1, 0, 0, 1));
    // The power multiplies all four channels, alpha too: (0.5, 0.5, 1, 1) * 2 = (1, 1, 2, 2).
    EXPECT_EQ(r.materials()[0]->GetColor(eng::Material::kEmissionColor), eng::Color(1, 1, 2, 2));
    EXPECT_FALSE(shared->HasColor(eng::Material::kColor));  // the shared material is left alone

    eng::SceneObject& speaker = scene.Create("Speaker");
    auto& source = speaker.AddComponent<eng::AudioSource>();
    auto& audio = speaker.AddComponent<ObjectOverallAudio>();
    // One variant makes 0 the last valid index, so the request for 3 below is out of range and
    // must be ignored.
    audio.SoundVariants.resize(1);
    audio.SoundVariants[0].clips.push_back(
        eng::AudioClip::Create("Beep", 22050, 1, std::vector<float>(64, 0.1f)));
    eng::Time::setTimeScale(0.5f);
    scene.Step();
    audio.PlaySound(0);
    audio.PlaySound(3);  // no such variant: nothing
    // The pitch follows the time scale, so at half speed a normal pitch of 1 becomes 0.5.
    EXPECT_FLOAT_EQ(source.pitch(), 0.5f);
}

}  // namespace
