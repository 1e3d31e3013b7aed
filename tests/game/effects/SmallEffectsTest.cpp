// The small scene effects: noise meter, scatterers, variant picker, scaling, particle switch,
// fixed orientation and the initial spin.
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/effects/ConstantRotation.h"
#include "game/effects/CraksGen.h"
#include "game/effects/DecorRndGen.h"
#include "game/effects/EnableRndObject.h"
#include "game/effects/InstantTorque.h"
#include "game/effects/NoiseController.h"
#include "game/effects/ScaleInTime.h"
#include "game/effects/StopParticlesAtSpeed.h"
#include "tests/support/TestScene.h"

namespace {

// Marker with no behaviour: FindAll on it returns the placed copies and nothing else in the scene.
struct Piece : eng::Component {
    Piece() = default;
    Piece(const Piece&) = default;
};

// The marker sits on the template's root, so each placed copy adds exactly one Piece to the count.
eng::TemplateRef PieceTemplate(const std::string& name) {
    auto t = std::make_shared<eng::ObjectTemplate>(name);
    t->root().AddComponent<Piece>();
    return t;
}

// With the defaults 10 decays 10, 7.5, 5.625, ... one step a second; a value of exactly 1 drops to 0.
TEST(NoiseController, DecaysOnceASecondAndDropsToZeroAtOne) {
    // Four frames of 0.25 s make exactly one second, since 0.25 has no rounding error in binary;
    // Step(4) is therefore one decay interval.
    eng::test::TestScene scene(0.25f);
    auto& noise = scene.Spawn<NoiseController>("Noise");
    noise.noiseText = &scene.Spawn<eng::Text>("Label");
    noise.AddNoise(10);
    // AddNoise refreshes the label itself, before any frame has run.
    EXPECT_EQ(noise.noiseText->text, "10.0");
    scene.Step();  // first pass at once
    EXPECT_FLOAT_EQ(noise.GetNoiseValue(), 7.5f);
    scene.Step(4);
    EXPECT_FLOAT_EQ(noise.GetNoiseValue(), 5.625f);
    EXPECT_EQ(noise.noiseText->text, "5.6");

    // Written straight to the field, so the label still reads 5.6 until the next decay pass. A
    // plain decay by a quarter would leave 0.75; the expected 0 shows the cut-off at 1.
    noise.currentNoiseValue = 1;
    scene.Step(4);
    EXPECT_FLOAT_EQ(noise.GetNoiseValue(), 0);
    EXPECT_EQ(noise.noiseText->text, "0.0");
}

// Cracks come in back-to-back pairs within the radius (all at StartPos for radius 0); decorations one
// a step; empty lists place nothing.
TEST(Scatterers, PlaceAroundStartPosWithinTheRadius) {
    struct Case {
        float radius;
        int count;
        bool cracks;
        bool emptyList;
        size_t expected;
    };
    // For cracks Count is the number of pairs, so 5 gives 10 pieces and 3 gives 6; for decorations
    // 4 gives 4. With an empty list the expected number is 0 whatever Count says.
    for (const Case& c :
         {Case{3, 5, true, false, 10}, Case{0, 3, true, false, 6}, Case{2, 4, false, false, 4},
          Case{2, 4, true, true, 0}, Case{2, 4, false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << (c.cracks ? " cracks" : " decor"));
        eng::test::TestScene scene;
        const eng::Vec3 start{5, 0, -2};
        std::vector<eng::TemplateRef> list;
        if (!c.emptyList) list = {PieceTemplate("A"), PieceTemplate("B")};
        if (c.cracks) {
            auto& g = scene.Spawn<CraksGen>("Gen");
            g.CraksPrefabs = list, g.StartPos = start, g.Radius = c.radius, g.Count = c.count;
        } else {
            auto& g = scene.Spawn<DecorRndGen>("Gen");
            g.CraksPrefabs = list, g.StartPos = start, g.Radius = c.radius, g.Count = c.count;
        }
        scene.Step();
        std::vector<Piece*> placed = scene.engine().FindAll<Piece>();
        ASSERT_EQ(placed.size(), c.expected);
        for (size_t i = 0; i < placed.size(); ++i) {
            const eng::Transform& t = placed[i]->transform();
            // The distance is measured from StartPos, not from the generator's own position; with
            // radius 0 only the tolerance remains.
            EXPECT_LE((t.position() - start).magnitude(), c.radius + 1e-4f);
            EXPECT_NEAR(t.forward().y, 0, 1e-4f);
            // Pairing by index relies on FindAll returning the pieces in the order they were
            // placed: 1 is compared with 0, 3 with 2. A dot product of -1 means the two face
            // opposite ways.
            if (c.cracks && i % 2 == 1) {
                const eng::Transform& first = placed[i - 1]->transform();
                EXPECT_EQ(t.position(), first.position());
                EXPECT_NEAR(eng::Vec3::Dot(t.forward(), first.forward()), -1, 1e-3f);
            }
        }
    }
}

TEST(EnableRndObject, ActivatesExactlyOneVariant) {
    eng::test::TestScene scene;
    auto& picker = scene.Spawn<EnableRndObject>("Picker");
    std::vector<eng::SceneObject*> variants;
    for (int i = 0; i < 4; ++i) {
        variants.push_back(&scene.Create("Variant"));
        // All variants start inactive, so the number active after the step is the number the
        // picker switched on. The choice is random, so the test counts and does not name one.
        variants.back()->SetActive(false);
        picker.Objs.emplace_back(variants.back());
    }
    scene.Step();
    int active = 0;
    for (eng::SceneObject* v : variants) active += v->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    // A picker with an empty list has nothing to choose from and must still get through its first
    // frame.
    scene.Spawn<EnableRndObject>("Empty");
    scene.Step();
}

TEST(ScaleInTime, GrowsAtItsSpeedAndStopsAtTheTarget) {
    eng::test::TestScene scene(0.1f);
    auto& s = scene.Spawn<ScaleInTime>("Grow");
    s.transform().setLocalScale({0, 0, 0});
    s.TargetScale = {0, 2, 0};
    s.Speed = 5;
    // The speed is in scale units per second: 5 times 0.1 s gives 0.5, regardless of the distance
    // to the target.
    scene.Step();
    EXPECT_NEAR(s.transform().localScale().y, 0.5f, 1e-5f);
    // The remaining 1.5 needs three more steps; the other seven would overshoot if growth did not
    // stop exactly at the target.
    scene.Step(10);
    EXPECT_EQ(s.transform().localScale(), (eng::Vec3{0, 2, 0}));
}

TEST(StopParticlesAtSpeed, EmitsAtOrAboveTheThresholdOnly) {
    eng::test::TestScene scene;
    auto& p = scene.Spawn<eng::ParticleSystem>("Dust");
    auto& car = scene.Spawn<CarMoveController>("Cart");
    auto& s = scene.Spawn<StopParticlesAtSpeed>("Switch");
    s.System = &p;
    s.car = &car;
    scene.Step();
    struct Step {
        float speed;
        bool emitting;
    };
    // The rows alternate between off and on, so both switching directions are exercised, and 0.29
    // against 0.3 pins the threshold from both sides.
    for (const Step& st : {Step{0.1f, false}, Step{0.3f, true}, Step{0.29f, false}, Step{0.9f, true}}) {
        car.currentMovingModifier = st.speed;
        scene.Step();
        EXPECT_EQ(p.emission.enabled, st.emitting) << "at " << st.speed;
        EXPECT_EQ(s.stopped, !st.emitting);
    }
    auto& lone = scene.Spawn<StopParticlesAtSpeed>("NoCar");
    lone.System = &p;
    scene.Step();  // nothing to read: nothing happens
}

TEST(ConstantRotation, KeepsAFixedWorldOrientationUnderATurningParent) {
    eng::test::TestScene scene;
    auto& parent = scene.Create("Parent");
    auto& child = scene.Create("Child", &parent);
    auto& r = child.AddComponent<ConstantRotation>();
    r.EulerAngles = {0, 90, 0};
    for (int i = 0; i < 3; ++i) {
        // The turns add up to 37, 74 and 111 degrees. A yaw of 90 points forward along world
        // right, so the dot product stays 1 only if the parent's turn is cancelled every frame.
        parent.transform().Rotate({0, 37, 0});
        scene.Step();
        EXPECT_NEAR(eng::Vec3::Dot(child.transform().forward(), eng::Vec3::right()), 1, 1e-4f);
    }
}

TEST(InstantTorque, SpinsTheBodyOnceWithinTheRange) {
    eng::test::TestScene scene;
    auto& o = scene.Create("Pickup");
    o.AddComponent<eng::SphereCollider>(0.5f);
    auto& body = o.AddComponent<eng::RigidBody>();
    body.setUseGravity(false);
    body.setMass(40);  // the spin does not depend on it
    auto& spin = o.AddComponent<InstantTorque>();
    spin.rotationSpeed = 3;
    scene.Step();
    EXPECT_EQ(spin.rb.get(), &body);
    const eng::Vec3 w = spin.rotation;
    // The limit applies to each axis separately, so the whole vector may be longer than 3, up to
    // about 5.2.
    for (float c : {w.x, w.y, w.z}) EXPECT_LE(std::abs(c), 3.0f);
    // A zero spin would let the comparison below pass without the body ever having been turned.
    EXPECT_GT(w.magnitude(), 0);
    EXPECT_NEAR((body.angularVelocity() - w).magnitude(), 0, 0.05f * w.magnitude() + 1e-3f);

    // Without a rigid body on the object the reference stays null and the frame must still
    // complete.
    auto& bare = scene.Spawn<InstantTorque>("NoBody");
    scene.Step();
    EXPECT_EQ(bare.rb.get(), nullptr);
}

}  // namespace
