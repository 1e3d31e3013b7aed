/*
 * Tests how mechanical sources turn named keys, mouse and gamepad controls into axis, button and
 * direction values. Raw input is fed into the input service, a scene step publishes it as a new
 * frame, and the sources are then processed by hand because no hub is present. Values are read
 * from each source's own record.
 */
#include <gtest/gtest.h>

#include "avatar/input/MechanicalAxisController.h"
#include "avatar/input/MechanicalButtonController.h"
#include "avatar/input/MechanicalDirection2DController.h"
#include "tests/avatar/input/InputRig.h"

namespace avatar_test {
namespace {

// One source of each kind on its own child object; tests set the names they need and leave the
// other sources unbound.
struct Sources : InputRig {
    eng::SceneObject& root = scene.Create("Input");
    MechanicalAxisController& axis = Source<MechanicalAxisController>(root, "Axis");
    MechanicalButtonController& button = Source<MechanicalButtonController>(root, "Button");
    MechanicalDirection2DController& dir = Source<MechanicalDirection2DController>(root, "Direction");

    // Publishes what was fed (a new frame) and runs the three sources.
    void Frame() {
        // The step has to come first: sources read the published frame, so processing before it
        // would miss what was just fed.
        scene.Step();
        axis.Process();
        button.Process();
        dir.Process();
    }
};

TEST(MechanicalSources, KeyAxisFromTwoKeys) {
    struct Case {
        std::vector<const char*> held;
        bool invert;
        float expected;
    } cases[] = {
        {{"A"}, false, -1}, {{"D"}, false, 1}, {{"A", "D"}, false, 0}, {{"D"}, true, -1}, {{}, false, 0}};
    for (const Case& c : cases) {
        // A fresh rig per case, so that keys held in one case do not carry over into the next.
        Sources s;
        s.axis.NegativeName = "A";
        s.axis.PositiveName = "D";
        s.axis.Invert = c.invert;
        // A counts -1 and D counts +1, so holding both gives 0, and Invert flips the sign of the
        // result.
        for (const char* k : c.held) s.input.KeyDown(k);
        s.Frame();
        EXPECT_FLOAT_EQ(s.axis.VirtualInput->Axis, c.expected)
            << c.held.size() << " keys, invert " << c.invert;
    }
}

TEST(MechanicalSources, OneAnalogNameOnBothSidesReadsItAloneAndTouchesSilenceMouseMovement) {
    Sources s;
    s.axis.NegativeName = s.axis.PositiveName = "Mouse X";
    s.axis.Sensitivity = 0.5f;
    s.input.MouseMoveBy({20, 0});  // 20 pixels x 0.1 per pixel: a movement value of 2
    s.Frame();
    // The movement value 2 times the sensitivity 0.5 gives 1. Were the shared name read as both
    // negative and positive side, the two would cancel to 0.
    EXPECT_FLOAT_EQ(s.axis.VirtualInput->Axis, 1);
    s.axis.Invert = true;
    // Processed again without a new frame, so the same movement is read and only the sign changes.
    s.axis.Process();
    EXPECT_FLOAT_EQ(s.axis.VirtualInput->Axis, -1);

    s.input.MouseMoveBy({20, 0});
    // The same movement with a finger down in that frame must give 0, where it would otherwise
    // give -1.
    s.input.TouchDown(3, {400, 300});
    s.Frame();
    EXPECT_FLOAT_EQ(s.axis.VirtualInput->Axis, 0);
}

TEST(MechanicalSources, ButtonOnSpaceFiresOncePerPressAndInvertedAxisPressesBelowMinusThreshold) {
    Sources s;
    s.button.Name = "Space";
    int presses = 0;
    s.button.VirtualInput->OnPress.Add([&] { ++presses; });
    EXPECT_FALSE(s.button.IsActive());
    s.input.KeyDown("Space");
    s.Frame();
    // A second frame with the key still held must not fire OnPress again.
    s.Frame();
    EXPECT_TRUE(s.button.VirtualInput->isPressed());
    EXPECT_TRUE(s.button.IsActive());
    s.input.KeyUp("Space");
    s.Frame();
    EXPECT_FALSE(s.button.IsActive());
    EXPECT_EQ(presses, 1);

    s.button.Name = "Mouse Y";
    s.button.Invert = true;
    // Inversion turns -0.6 into +0.6, which is above the press threshold; the opposite movement
    // becomes -0.6 and releases the button.
    s.input.MouseMoveBy({0, -6});  // -0.6
    s.Frame();
    EXPECT_TRUE(s.button.VirtualInput->isPressed());
    s.input.MouseMoveBy({0, 6});  // +0.6
    s.Frame();
    EXPECT_FALSE(s.button.VirtualInput->isPressed());
}

TEST(MechanicalSources, NamesOfMouseButtonsGamepadAndUnknownThings) {
    Sources s;
    s.input.MouseButtonDown(1);
    s.input.GamepadButtonDown(eng::GamepadButton::A);
    s.input.SetGamepadAxis(eng::GamepadAxis::LeftX, -1.0f);
    s.input.SetGamepadAxis(eng::GamepadAxis::RightTrigger, 0.75f);
    s.input.KeyDown("LeftShift");
    s.Frame();
    // Invert negates analog axes alone: Gamepad Left X goes from -1 to 1, while held keys and
    // buttons read 1 either way. Some controls have two names, such as MouseRight and Mouse1 for
    // button 1. Names that match no control read 0 instead of failing.
    struct Case {
        const char* name;
        bool invert;
        float expected;
    } cases[] = {{"MouseRight", true, 1},     {"Mouse1", false, 1},
                 {"MouseLeft", false, 0},     {"JoystickButton0", false, 1},
                 {"GamepadA", true, 1},       {"Gamepad Left X", false, -1},
                 {"Gamepad Left X", true, 1}, {"Gamepad Right Trigger", false, 0.75f},
                 {"LeftShift", true, 1},      {"None", false, 0},
                 {"Jump", false, 0},          {"", false, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(s.axis.GetAnalogButton(c.name, c.invert), c.expected)
            << c.name << " invert " << c.invert;
}

TEST(MechanicalSources, DirectionFromArrowKeysAndTheLeftStick) {
    Sources s;
    s.dir.HorizontalNegativeName = "LeftArrow";
    s.dir.HorizontalPositiveName = "RightArrow";
    s.dir.VerticalNegativeName = "DownArrow";
    s.dir.VerticalPositiveName = "UpArrow";
    s.input.KeyDown("RightArrow");
    s.input.KeyDown("UpArrow");
    s.Frame();
    EXPECT_EQ(s.dir.VirtualInput->Direction, eng::Vec2(1, 1));  // the post-processor limits the length

    // The arrow keys are still held, but once the names change they are no longer read.
    s.dir.HorizontalNegativeName = s.dir.HorizontalPositiveName = "Gamepad Left X";
    s.dir.VerticalNegativeName = s.dir.VerticalPositiveName = "Gamepad Left Y";
    s.dir.VerticalInvert = true;
    s.input.SetGamepadAxis(eng::GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    s.input.SetGamepadAxis(eng::GamepadAxis::LeftY, 1.0f);
    s.Frame();
    // The stick's 0.1 sideways falls in the dead zone and reads 0; the full upward 1 is inverted
    // to -1.
    EXPECT_EQ(s.dir.VirtualInput->Direction, eng::Vec2(0, -1));
}

}  // namespace
}  // namespace avatar_test
