// Interaction: senders focusing receivers by casting toward the look point, the focus counting and
// its callbacks, performing, seats, pickup and teleporting.
#include <gtest/gtest.h>

#include "avatar/camera/CameraCollisionController.h"
#include "avatar/input/AvatarOverallInput.h"
#include "avatar/objects/AvatarSeatController.h"
#include "avatar/objects/InteractionReceiverController.h"
#include "avatar/objects/InteractionSenderController.h"
#include "avatar/objects/ObjectPickupController.h"
#include "avatar/objects/ObjectTeleportController.h"
#include "avatar/objects/ObjectTeleportableController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "tests/avatar/objects/ObjectTestSupport.h"
#include "tests/support/TestScene.h"

namespace {

using eng::Vec3;

// Gives an avatar the named button inputs.
AvatarOverallInput& AddAvatarInput(eng::SceneObject& o, std::initializer_list<const char*> buttons) {
    auto& input = o.AddComponent<AvatarOverallInput>();
    // These are the names that Press looks up later, so a test must press a button with exactly
    // the text given here.
    for (const char* name : buttons) input.Inputs.push_back({name});
    return input;
}

// Makes one full click, down and then up. An unknown name fails the test, but ASSERT_NE leaves
// only this helper, so the calling test carries on after it.
void Press(AvatarOverallInput& input, const char* name) {
    auto* button = input.inputs().Find(name);
    ASSERT_NE(button, nullptr);
    button->setIsPressed(true);
    button->setIsPressed(false);
}

class InteractionTest : public ::testing::Test {
protected:
    // Wired calls hold their method only as text such as "Ping", so the recorder's type has to be
    // registered before an event looks that name up.
    void SetUp() override { avatar_test::RegisterTypes(); }

    eng::SceneObject& Box(const char* name, const Vec3& at, eng::SceneObject* parent = nullptr) {
        eng::SceneObject& o = scene.Create(name, parent);
        o.transform().setPosition(at);
        o.AddComponent<eng::BoxCollider>(Vec3(1, 1, 1));
        return o;
    }
    // A receiver on a box, its focus callbacks written to `log` under its name.
    InteractionReceiverController& Receiver(const char* name, const Vec3& at) {
        auto& r = Box(name, at).AddComponent<InteractionReceiverController>();
        // Each callback copies this string, so the log entries do not depend on how long the
        // caller's pointer stays valid.
        const std::string n = name;
        r.OnSenderFocused.listeners.Add(
            [this, n](InteractionSenderController& s) { log += n + ".focus(" + s.object().name() + ") "; });
        r.OnSenderUnfocused.listeners.Add(
            [this, n](InteractionSenderController& s) { log += n + ".unfocus(" + s.object().name() + ") "; });
        r.OnInteractionPerform.listeners.Add(
            [this, n](InteractionSenderController& s) { log += n + ".perform(" + s.object().name() + ") "; });
        return r;
    }
    // An avatar at `at` with a sender casting over 10 units toward its look position.
    InteractionSenderController& Sender(const char* name, const Vec3& at) {
        eng::SceneObject& o = scene.Create(name);
        o.transform().setPosition(at);
        AddAvatarInput(o, {"Interact"});
        auto& s = o.AddComponent<InteractionSenderController>();
        // The focus tests put their targets well inside this reach: from (1,0,0) to (0,0,5) is
        // about 5.1 units.
        s.RayLength = 10;
        return s;
    }
    // Changes only the aim. Focus is worked out when the scene steps, so tests step before they
    // check it. The sender's object must already carry an AvatarOverallInput, because the result
    // is dereferenced unchecked.
    static void LookAt(InteractionSenderController& s, const Vec3& p) {
        s.GetComponent<AvatarOverallInput>()->LookPosition = p;
    }

    // Keep this declared above the scene: members are destroyed in reverse order, so callbacks
    // that run while the scene goes down still append to a live string.
    std::string log;  // outlives the scene: senders unfocus when it unloads
    eng::test::TestScene scene;
};

// The number of focused senders goes 0, 2, 1, 0. Only leaving zero may give a Ping and only coming
// back to zero a Pong; the change from 2 to 1 must stay silent.
TEST_F(InteractionTest, ReceiverCountsItsSendersAndTellsTheFirstArrivalAndTheLastDeparture) {
    auto& r = Receiver("R", {0, 0, 5});
    auto& rec = scene.Spawn<avatar_test::CallRecorder>("Rec");
    avatar_test::Wire(r.OnInteractionActive, rec, "Ping");
    avatar_test::Wire(r.OnInteractionInactive, rec, "Pong");
    auto& a = Sender("A", {0, 0, 0});
    auto& b = Sender("B", {1, 0, 0});
    LookAt(a, {0, 0, 5});
    LookAt(b, {0, 0, 5});
    scene.Step(2);
    EXPECT_EQ(rec.calls, "Ping ");
    EXPECT_EQ(r.focusedSenders.size(), 2u);
    EXPECT_TRUE(a.HasReceiver());

    // The point is straight up from A at the origin, while the receiver lies along z, so the ray
    // misses. B still holds the focus, hence no Pong yet.
    LookAt(a, {0, 20, 0});  // looks away: nothing hit
    scene.Step();
    EXPECT_EQ(rec.calls, "Ping ");
    // B's look position still points at the receiver, so only the disabling can account for the
    // lost focus.
    b.setEnabled(false);  // disabling a sender unfocuses
    scene.Step();
    EXPECT_EQ(rec.calls, "Ping Pong ");
    EXPECT_TRUE(r.focusedSenders.empty());
    EXPECT_FALSE(a.HasReceiver());
}

// Focus callbacks follow the receiver, not the collider that was hit: moving between two colliders
// of RA must log nothing, while moving to RB logs the unfocus before the focus.
TEST_F(InteractionTest, FocusMovesOldFirstAndIgnoresASwitchBetweenColliders) {
    auto& ra = Receiver("RA", {0, 0, 5});
    Box("RAExtra", {0, 3, 5}, &ra.object());  // a second collider of the same receiver (child)
    Receiver("RB", {5, 0, 0});
    auto& s = Sender("S", {0, 0, 0});
    LookAt(s, {0, 0, 5});
    scene.Step(2);
    LookAt(s, {0, 3, 5});
    scene.Step();
    EXPECT_EQ(log, "RA.focus(S) ");
    // The sender does track the new collider, although the log shows no change of focus. RAExtra
    // carries no receiver of its own, so RA is reached through the parent.
    EXPECT_EQ(s.receiverCollider->object().name(), "RAExtra");
    LookAt(s, {5, 0, 0});
    scene.Step();
    EXPECT_EQ(log, "RA.focus(S) RA.unfocus(S) RB.focus(S) ");

    // The interaction button performs on the focused receiver only.
    Press(*s.GetComponent<AvatarOverallInput>(), "Interact");
    // No step follows the press, so the perform callback has to run within the button's own state
    // change.
    EXPECT_EQ(log, "RA.focus(S) RA.unfocus(S) RB.focus(S) RB.perform(S) ");
}

// Counterpart to disabling a sender, which does fire the inactive event when it was the last one.
// Here the list is emptied without that event, and only a log line tells of it.
TEST_F(InteractionTest, DisablingAReceiverForgetsItsSendersSilentlyAndLogs) {
    auto& r = Receiver("R", {0, 0, 5});
    auto& rec = scene.Spawn<avatar_test::CallRecorder>("Rec");
    avatar_test::Wire(r.OnInteractionInactive, rec, "Pong");
    auto& s = Sender("S", {0, 0, 0});
    LookAt(s, {0, 0, 5});
    scene.Step(2);
    // Without this check the empty list expected below would also pass if the sender had never
    // focused at all.
    ASSERT_EQ(r.focusedSenders.size(), 1u);
    r.setEnabled(false);
    // Checked without a step in between: the list must be emptied by setEnabled itself.
    EXPECT_TRUE(r.focusedSenders.empty());
    EXPECT_EQ(rec.calls, "");
    EXPECT_TRUE(scene.log().Has("Receiver has been disabled"));
}

TEST_F(InteractionTest, MissingInteractButtonDoesNothing) {
    Receiver("R", {0, 0, 5});
    eng::SceneObject& o = scene.Create("S");
    auto& input = AddAvatarInput(o, {"Use"});
    // The sender is put together by hand because Sender() would add the "Interact" button that
    // this test needs to be absent.
    auto& s = o.AddComponent<InteractionSenderController>();
    s.RayLength = 10;
    input.LookPosition = {0, 0, 5};
    scene.Step(2);
    Press(input, "Use");
    // Focusing does not depend on the button, so the focus entry appears; pressing "Use" adds no
    // perform entry.
    EXPECT_EQ(log, "R.focus(S) ");
}

// A cart: the rig root (camera collision marker, moving body, the vehicle's inputs) with a seat.
class SeatTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        cart.transform().setPosition({0, 0, 5});
        cart.AddComponent<eng::BoxCollider>(Vec3(2, 1, 2));
        // With gravity on, the cart would gain a falling speed during the steps, and the seat
        // would sink away from the fixed look point.
        cartBody.setUseGravity(false);
        // Decides where a leaving avatar ends up: with this marker on the cart it goes under
        // World, the cart's parent. Another test removes the marker and expects no parent at all.
        cart.AddComponent<CameraCollisionController>();
        // The way out is a button of the vehicle, not of the avatar, so tests press "Exit" on this
        // input and "Interact" on the avatar's.
        cartInput = &AddAvatarInput(cart, {"Exit"});
        // Local to the cart at (0,0,5), which gives (0,1,5) in the world, the very point the
        // avatar is told to look at.
        seatObject.transform().setLocalPosition({0, 1, 0});
        seatObject.AddComponent<eng::BoxCollider>(Vec3(1, 1, 1));
        seat.InteractionReceiver = &seatReceiver;
        sender.RayLength = 10;
        avatar.AddComponent<eng::BoxCollider>(Vec3(0.5f, 1, 0.5f));
        avatar.transform().setPosition({0, 1, 0});
        avatar.transform().SetParent(&world.transform());
        LookAt(sender, {0, 1, 5});
        avatar_test::Wire(seat.OnEnter, rec, "Ping");
        avatar_test::Wire(seat.OnExit, rec, "Pong");
    }

    // The initializers below run in declaration order and use one another: World before Cart, Cart
    // before Seat, the sender before its avatar. Reordering them would read references that are
    // not bound yet.
    eng::SceneObject& world = scene.Create("World");
    eng::SceneObject& cart = scene.Create("Cart", &world);
    eng::RigidBody& cartBody = cart.AddComponent<eng::RigidBody>();
    AvatarOverallInput* cartInput = nullptr;
    eng::SceneObject& seatObject = scene.Create("Seat", &cart);
    InteractionReceiverController& seatReceiver = seatObject.AddComponent<InteractionReceiverController>();
    AvatarSeatController& seat = seatObject.AddComponent<AvatarSeatController>();
    InteractionSenderController& sender = Sender("Hero", {0, 1, 0});
    eng::SceneObject& avatar = sender.object();
    eng::RigidBody& avatarBody = avatar.AddComponent<eng::RigidBody>();
    avatar_test::CallRecorder& rec = scene.Spawn<avatar_test::CallRecorder>("Rec");
};

TEST_F(SeatTest, SittingDownAndLeavingAMovingVehicleKeepsItsSpeed) {
    scene.Step(2);
    Press(*avatar.GetComponent<AvatarOverallInput>(), "Interact");
    EXPECT_EQ(rec.calls, "Ping ");
    EXPECT_EQ(avatar.transform().parent(), &seatObject.transform());
    // While seated, the body is neither simulated nor collides, so the avatar just rides along as
    // a child of the seat.
    EXPECT_TRUE(avatarBody.isKinematic());
    EXPECT_FALSE(avatarBody.detectCollisions());
    EXPECT_TRUE(seat.IsOccupied());

    // A second avatar is refused while the seat is taken.
    auto& other = Sender("Other", {1, 1, 0});
    LookAt(other, {0, 1, 5});
    scene.Step(2);
    Press(*other.GetComponent<AvatarOverallInput>(), "Interact");
    EXPECT_EQ(rec.calls, "Ping ");
    // The one child is the first avatar; the refused one must not have been attached.
    EXPECT_EQ(seatObject.transform().children().size(), 1u);

    cartBody.setVelocity({3, 0, 0});
    scene.Step();
    // Taken after the cart has moved with its passenger. Leaving changes the parent but must keep
    // this world position.
    const Vec3 before = avatar.transform().position();
    Press(*cartInput, "Exit");
    EXPECT_EQ(rec.calls, "Ping Pong ");
    EXPECT_EQ(avatar.transform().parent(), &world.transform());
    EXPECT_EQ(avatar.transform().position(), before);
    EXPECT_FALSE(avatarBody.isKinematic());
    EXPECT_TRUE(avatarBody.detectCollisions());
    EXPECT_NEAR(avatarBody.velocity().x, 3.0f, 1e-4f);
    EXPECT_FALSE(avatarBody.IsSleeping());  // sleeping would stop it
    scene.Step();
    // The tolerance is wider than just after leaving because the simulation has since moved the
    // body by a step.
    EXPECT_NEAR(avatarBody.velocity().x, 3.0f, 0.05f);
    EXPECT_FALSE(seat.IsOccupied());
    Press(*cartInput, "Exit");  // an empty seat has nobody to let out
    EXPECT_EQ(rec.calls, "Ping Pong ");

    // Leaving a vehicle at rest puts the body to sleep.
    cartBody.setVelocity({});
    // The look position from SetUp still stands, so going back to the starting place is enough to
    // focus the seat again.
    avatar.transform().setPosition({0, 1, 0});
    scene.Step(2);
    Press(*avatar.GetComponent<AvatarOverallInput>(), "Interact");
    ASSERT_TRUE(seat.IsOccupied());
    Press(*cartInput, "Exit");
    EXPECT_TRUE(avatarBody.IsSleeping());
}

// The avatar starts under World yet ends without a parent, so the seat does not restore the parent
// it had before sitting down; the new one comes from the rig.
TEST_F(SeatTest, LeavingASeatWithoutARigAboveItReturnsTheAvatarToTheTopLevel) {
    eng::Destroy(cart.GetComponent<CameraCollisionController>());
    // The cart moves along the line of sight, so the seat stays in the ray while the scene steps.
    cartBody.setVelocity({0, 0, 2});
    scene.Step(2);
    Press(*avatar.GetComponent<AvatarOverallInput>(), "Interact");
    ASSERT_TRUE(seat.IsOccupied());
    Press(*cartInput, "Exit");
    EXPECT_EQ(avatar.transform().parent(), nullptr);
    EXPECT_FALSE(avatarBody.isKinematic());
    EXPECT_NEAR(avatarBody.velocity().z, 2.0f, 1e-4f);  // the body the seat rides on
}

TEST_F(InteractionTest, PickupMakesTheObjectAChildOfTheSender) {
    auto& crate = Receiver("Crate", {0, 0, 3});
    crate.object().AddComponent<ObjectPickupController>();
    auto& s = Sender("S", {0, 0, 0});
    LookAt(s, {0, 0, 3});
    scene.Step(2);
    Press(*s.GetComponent<AvatarOverallInput>(), "Interact");
    EXPECT_EQ(crate.transform().parent(), &s.transform());
    // Taking the crate as a child must not shift it: its world position stays where it was.
    EXPECT_EQ(crate.transform().position(), Vec3(0, 0, 3));
}

TEST_F(InteractionTest, TeleportGoesToTheInitialPoseTheTouchedMarkerOrARandomPoint) {
    eng::SceneObject& marker = Box("Marker", {10, 0, 0});
    marker.GetComponent<eng::BoxCollider>()->setTrigger(true);
    // A turn that differs from the traveller's own, so the test can see that the rotation is taken
    // over along with the position.
    marker.transform().setEulerAngles({0, 90, 0});
    marker.AddComponent<ObjectTeleportController>();
    eng::SceneObject& plain = Box("PlainTrigger", {-10, 0, 0});
    plain.GetComponent<eng::BoxCollider>()->setTrigger(true);

    eng::SceneObject& traveller = Box("Traveller", {0, 0, 0});
    // Kinematic, so gravity does not move the traveller and its positions can be compared exactly.
    traveller.AddComponent<eng::RigidBody>().setKinematic(true);
    auto& t = traveller.AddComponent<ObjectTeleportableController>();
    auto& rec = scene.Spawn<avatar_test::CallRecorder>("Rec");
    avatar_test::Wire(t.OnTeleport, rec, "Ping");
    t.Mode = ObjectTeleportableController::TeleportMode::ActiveTeleport;
    // Stepping before the move lets the initial pose be the origin rather than (3,0,0); the first
    // Teleport has to return there.
    scene.Step();
    traveller.transform().setPosition({3, 0, 0});
    t.Teleport();  // no marker touched yet
    EXPECT_EQ(traveller.transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(rec.calls, "Ping ");

    traveller.transform().setPosition({-10, 0, 0});  // a trigger that is no marker
    scene.Step(2);
    EXPECT_FALSE(t.activeTeleport);
    traveller.transform().setPosition({10, 0, 0});
    scene.Step(2);
    EXPECT_EQ(t.activeTeleport.get(), &marker);
    // No step follows this move, so the marker is still the active one when Teleport runs.
    traveller.transform().setPosition({0, 5, 0});
    t.Teleport();
    EXPECT_EQ(traveller.transform().position(), Vec3(10, 0, 0));
    EXPECT_NEAR(traveller.transform().eulerAngles().y, 90.0f, 1e-3f);

    t.Mode = ObjectTeleportableController::TeleportMode::Random;
    t.Teleport();  // no points: home
    EXPECT_EQ(traveller.transform().position(), Vec3(0, 0, 0));
    eng::SceneObject& p1 = scene.Create("P1");
    p1.transform().setPosition({1, 2, 3});
    eng::SceneObject& p2 = scene.Create("P2");
    p2.transform().setPosition({4, 5, 6});
    t.Teleports = {&p1, &p2};
    bool sawP1 = false, sawP2 = false;
    // If both points are equally likely, the chance that 40 draws miss one of them is 2 * 0.5^40,
    // about 2e-12, so the check below does not fail by bad luck.
    for (int i = 0; i < 40; ++i) {
        t.Teleport();
        const Vec3 at = traveller.transform().position();
        ASSERT_TRUE(at == p1.transform().position() || at == p2.transform().position());
        sawP1 |= at == p1.transform().position();
        sawP2 |= at == p2.transform().position();
    }
    EXPECT_TRUE(sawP1 && sawP2);
}

}  // namespace
