/*
 * Tests the on-screen controls: joystick, steering, trackpad and button, with the visuals that
 * follow the first two. Fingers are fed in screen pixels, a scene step publishes them, and the
 * source is then processed to update its record. A visual reads the source during a scene step, so
 * it shows a new value one step after the source was processed. The button takes another path,
 * through the UI system's pointer events.
 */
#include <gtest/gtest.h>

#include "avatar/input/TouchscreenButtonController.h"
#include "avatar/input/TouchscreenJoystickAnimator.h"
#include "avatar/input/TouchscreenJoystickController.h"
#include "avatar/input/TouchscreenSteerAnimator.h"
#include "avatar/input/TouchscreenSteerController.h"
#include "avatar/input/TouchscreenTrackpadController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/avatar/input/InputRig.h"

namespace avatar_test {
namespace {

// An 800 x 600 overlay canvas; controls are full-size rectangles whose anchors give their zones.
struct Screen : InputRig {
    eng::Canvas& canvas = eng::test::MakeCanvas(scene);

    template <class T>
    T& Control(std::string name, eng::Vec2 anchorMin, eng::Vec2 anchorMax) {
        // With a size delta of zero the rectangle is exactly its anchor span: (0, 0) to (0.5, 1)
        // on this canvas is 400 x 600 pixels.
        eng::SceneObject& o = scene.Create(std::move(name), &canvas.object());
        auto& rt = o.AddComponent<eng::RectTransform>();
        rt.setAnchors(anchorMin, anchorMax);
        rt.setSizeDelta({0, 0});
        return o.AddComponent<T>();
    }
    // Publishes the fed touches as a new frame, then samples the source as a physics step would.
    void Frame(InputComponentController& source) {
        // Step before Process, or the source would sample the previous frame's touches.
        scene.Step();
        source.Process();
    }
};

TEST(TouchscreenJoystick, ZoneUpperEdgeIsOutsideAndLowerEdgeInside) {
    Screen s;
    auto& joy = s.Control<TouchscreenJoystickController>("Joystick", {0, 0}, {0.5f, 1});
    s.input.TouchDown(1, {400, 0});  // x = 0.5 of the width: outside
    s.Frame(joy);
    // A finger that came down outside the zone must not steer the joystick by moving afterwards.
    s.input.TouchMove(1, {500, 0});
    s.Frame(joy);
    EXPECT_EQ(joy.VirtualInput->Direction, eng::Vec2(0, 0));

    // Half a pixel inside the right edge, and exactly on the lower edge at y = 0, which belongs to
    // the zone. The move of 50 pixels to the left then gives -0.5.
    s.input.TouchDown(2, {399.5f, 0});
    s.Frame(joy);
    s.input.TouchMove(2, {349.5f, 0});
    s.Frame(joy);
    EXPECT_FLOAT_EQ(joy.VirtualInput->Direction.x, -0.5f);
}

TEST(TouchscreenJoystick, DeflectionFromWhereTheFingerCameDown) {
    for (bool invert : {false, true}) {
        Screen s;
        auto& joy = s.Control<TouchscreenJoystickController>("Joystick", {0, 0}, {0.5f, 1});
        joy.HorizontalInvert = invert;
        const float sign = invert ? -1.0f : 1.0f;
        s.input.TouchDown(1, {100, 100});
        s.Frame(joy);
        EXPECT_EQ(joy.StartPosition(), eng::Vec2(100, 100));
        EXPECT_FALSE(joy.IsActive());  // touched but not moved
        // Full deflection is 100 pixels from the start point, so 50 pixels give 0.5.
        s.input.TouchMove(1, {150, 100});
        s.Frame(joy);
        EXPECT_EQ(joy.VirtualInput->Direction, eng::Vec2(0.5f * sign, 0));
        // 200 pixels would be a deflection of 2, which is cut back to length 1.
        s.input.TouchMove(1, {300, 100});
        s.Frame(joy);
        EXPECT_EQ(joy.VirtualInput->Direction, eng::Vec2(sign, 0));  // shortened to length 1
        s.input.TouchUp(1, {300, 100});
        // Two frames pass after lifting, so that the finger has left the touch list by the time
        // the direction is checked.
        s.Frame(joy);
        s.Frame(joy);
        EXPECT_EQ(joy.VirtualInput->Direction, eng::Vec2(0, 0));
    }
}

TEST(TouchscreenJoystick, TheFirstFingerInTheZoneDrivesItAndTheMouseStandsInForAFinger) {
    Screen s;
    auto& joy = s.Control<TouchscreenJoystickController>("Joystick", {0, 0}, {0.5f, 1});
    s.input.MouseMoveTo({50, 50});
    s.input.MouseButtonDown(0);
    s.input.TouchDown(1, {100, 100});
    s.input.TouchDown(2, {200, 200});
    s.Frame(joy);
    // The three pointers move in different directions, so the result tells which one drives:
    // finger 1 gives (0, 0.5), finger 2 would give (1, 0) and the mouse (-0.5, 0).
    s.input.TouchMove(1, {100, 150});
    s.input.TouchMove(2, {300, 200});
    s.input.MouseMoveTo({0, 50});
    s.Frame(joy);
    EXPECT_EQ(joy.VirtualInput->Direction, eng::Vec2(0, 0.5f));

    s.input.TouchUp(1, {100, 150});
    s.input.TouchUp(2, {300, 200});
    s.Frame(joy);
    s.Frame(joy);  // the touches are gone: the mouse is the only finger left, followed from here
    // The mouse was picked up at (0, 50), so this move is +50 pixels. Measured from where its
    // button went down, (50, 50), it would be zero.
    s.input.MouseMoveTo({50, 50});
    s.Frame(joy);
    EXPECT_EQ(joy.VirtualInput->Direction, eng::Vec2(0.5f, 0));
}

TEST(TouchscreenJoystick, AFingerWhoseBeginningWasNotSampledStartsWhereItIsFirstSeen) {
    Screen s;
    auto& joy = s.Control<TouchscreenJoystickController>("Joystick", {0, 0}, {0.5f, 1});
    // The first finger leaves a start point of (100, 100) behind, which the second finger must not
    // inherit.
    s.input.TouchDown(1, {100, 100});
    s.Frame(joy);
    s.input.TouchUp(1, {100, 100});
    s.Frame(joy);
    // Frames without a physics step: finger 2 comes down and its beginning is never sampled.
    s.input.TouchDown(2, {200, 300});
    s.scene.Step();
    s.input.TouchMove(2, {220, 300});
    s.scene.Step();
    s.input.TouchMove(2, {250, 300});
    s.Frame(joy);
    // The start is where the finger was first sampled, neither its real beginning at (200, 300)
    // nor the first finger's point. Otherwise the control would jump at once.
    EXPECT_EQ(joy.StartPosition(), eng::Vec2(250, 300));
    EXPECT_EQ(joy.VirtualInput->Direction, eng::Vec2(0, 0));
    s.input.TouchMove(2, {300, 300});
    s.Frame(joy);
    EXPECT_EQ(joy.VirtualInput->Direction, eng::Vec2(0.5f, 0));
}

TEST(TouchscreenSteer, AxisFromTheSidewaysMoveAndTheWheelTurnsWithIt) {
    Screen s;
    auto& steer = s.Control<TouchscreenSteerController>("Steer", {0, 0}, {1, 1});
    eng::RectTransform& wheelRect = eng::test::MakeRect(s.scene, steer.object(), "Wheel", {0, 0}, {100, 100});
    auto& wheel = wheelRect.object().AddComponent<eng::Image>();
    // A colour other than the default, so that the test can see it hidden and brought back.
    wheel.color = eng::Color(1, 0, 0, 1);
    auto& anim = s.scene.Spawn<TouchscreenSteerAnimator>("SteerVisual");
    anim.Steer = &wheel;
    anim.Controller = &steer;
    s.scene.Step();  // first frames

    s.input.TouchDown(1, {200, 100});
    s.Frame(steer);
    s.input.TouchMove(1, {260, 100});
    s.Frame(steer);
    // Frame steps the scene before it processes the source, so the wheel needs one more step to
    // see the new axis.
    s.scene.Step();  // the visual's frame
    EXPECT_FLOAT_EQ(steer.VirtualInput->Axis, 0.6f);
    // The wheel turns 45 degrees at full axis: 0.6 x 45 = 27.
    EXPECT_NEAR(wheel.transform().localEulerAngles().z, 27.0f, 1e-3f);
    EXPECT_EQ(wheel.color, eng::Color(1, 0, 0, 1));

    s.input.TouchUp(1, {260, 100});
    s.Frame(steer);
    s.Frame(steer);
    EXPECT_EQ(steer.StartPosition(), eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(steer.VirtualInput->Axis, 0);
    s.scene.Step();
    // Without a finger the wheel is made invisible through its colour; the object itself stays.
    EXPECT_EQ(wheel.color, eng::Color::clear());
}

TEST(TouchscreenTrackpad, DirectionIsTheFingersMoveThisFrame) {
    Screen s;
    auto& pad = s.Control<TouchscreenTrackpadController>("Trackpad", {0.5f, 0}, {1, 1});
    s.input.TouchDown(1, {600, 300});
    s.Frame(pad);
    EXPECT_EQ(pad.VirtualInput->Direction, eng::Vec2(0, 0));
    s.input.TouchMove(1, {605, 300});
    s.Frame(pad);
    // The trackpad reports raw pixels moved since the last frame, not a deflection from a start
    // point, so a resting finger falls back to zero.
    EXPECT_EQ(pad.VirtualInput->Direction, eng::Vec2(5, 0));
    s.Frame(pad);
    EXPECT_EQ(pad.VirtualInput->Direction, eng::Vec2(0, 0));
}

TEST(TouchscreenJoystickAnimator, DrawnOnlyWhileDeflectedWithTheBaseAtTheStart) {
    Screen s;
    auto& joy = s.Control<TouchscreenJoystickController>("Joystick", {0, 0}, {1, 1});
    auto& baseImg = eng::test::MakeImage(s.scene, joy.object(), "Base", {0, 0}, {200, 200});
    // The knob is a child of the base, so moving the base carries it along, and its own position
    // expresses the deflection alone.
    auto& knobImg = eng::test::MakeImage(s.scene, baseImg, "Knob", {0, 0}, {80, 80});
    baseImg.GetComponent<eng::RectTransform>()->setAnchors({0.5f, 0.5f},
                                                           {0.5f, 0.5f});  // at the zone's pivot
    auto& base = *baseImg.GetComponent<eng::Image>();
    auto& knob = *knobImg.GetComponent<eng::Image>();
    base.color = eng::Color(0, 1, 0, 0.5f);
    auto& anim = s.scene.Spawn<TouchscreenJoystickAnimator>("JoystickVisual");
    anim.Base = &base;
    anim.Button = &knob;
    anim.Controller = &joy;
    s.scene.Step();

    s.input.TouchDown(1, {100, 120});
    s.Frame(joy);
    s.scene.Step();
    EXPECT_EQ(base.color, eng::Color::clear());  // touched but not moved
    EXPECT_EQ(knob.color, eng::Color::clear());

    s.input.TouchMove(1, {150, 120});
    s.Frame(joy);
    s.scene.Step();
    // The base gets its original colour back, half transparency included, after having been
    // cleared.
    EXPECT_EQ(base.color, eng::Color(0, 1, 0, 0.5f));
    EXPECT_EQ(knob.color, eng::Color::white());
    const eng::Vec3 basePos = base.transform().position();
    EXPECT_NEAR(basePos.x, 100, 1e-3f);  // the base's pivot (bottom-left) at the start point
    EXPECT_NEAR(basePos.y, 120, 1e-3f);
    // The base is 200 wide and the deflection is 0.5, so the knob sits 100 to the right.
    EXPECT_EQ(knob.rectTransform()->anchoredPosition(), eng::Vec2(100, 0));  // 0.5 x the base's width
}

TEST(TouchscreenButton, PressedAtOnceAndReleasedOneFrameAfterThePointerComesUp) {
    Screen s;
    auto& rect = eng::test::MakeRect(s.scene, s.canvas.object(), "Fire", {600, 100}, {100, 100});
    rect.object().AddComponent<eng::Image>();
    rect.object().AddComponent<eng::Button>();
    auto& button = rect.object().AddComponent<TouchscreenButtonController>();
    s.scene.Step();  // first frame: the relay is added
    EXPECT_NE(button.button.get(), nullptr);

    // The touch lands inside the rectangle and reaches the button through the UI system during the
    // step, with no call to Process.
    s.input.TouchDown(7, {650, 150});
    s.scene.Step();
    EXPECT_TRUE(button.VirtualInput->isPressed());
    // The release is held back by one frame, so the input still reads as pressed in the frame
    // where the finger lifts.
    s.input.TouchUp(7, {650, 150});
    s.scene.Step();
    EXPECT_TRUE(button.VirtualInput->isPressed());  // still pressed in the frame of the release
    s.scene.Step();
    EXPECT_FALSE(button.VirtualInput->isPressed());

    // A second tap right after a release is not cut short by the first tap's pending release.
    s.ui.PointerDown(7, {650, 150});
    s.ui.PointerUp(7, {650, 150});
    s.ui.PointerDown(8, {650, 150});
    s.scene.Step(3);
    EXPECT_TRUE(button.VirtualInput->isPressed());
}

}  // namespace
}  // namespace avatar_test
