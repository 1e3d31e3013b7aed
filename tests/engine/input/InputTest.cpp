#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

TEST(KeyCode, NamesParseByTheTableWithAliasesAndUnknownNamesReadNone) {
    const struct {
        const char* name;
        KeyCode code;
    } cases[] = {
        {"A", KeyCode::A},
        {"z", KeyCode::Z},  // letter case is ignored
        {"Space", KeyCode::Space},
        {"SPACE", KeyCode::Space},
        {"Return", KeyCode::Return},
        {"Enter", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"UpArrow", KeyCode::UpArrow},
        {"RightArrow", KeyCode::RightArrow},
        {"LeftShift", KeyCode::LeftShift},
        {"RightControl", KeyCode::RightControl},
        {"Alpha7", KeyCode::Alpha7},
        {"7", KeyCode::Alpha7},
        {"Keypad0", KeyCode::Keypad0},
        {"F1", KeyCode::F1},
        {"F12", KeyCode::F12},
        {"GamepadA", KeyCode::GamepadA},
        {"GamepadDPadRight", KeyCode::GamepadDPadRight},
        {"JoystickButton0", KeyCode::GamepadA},
        {"JoystickButton14", KeyCode::GamepadDPadRight},
        {"", KeyCode::None},
        {"None", KeyCode::None},
        {"F13", KeyCode::None},
        {"JoystickButton15", KeyCode::None},
        {"Mouse X", KeyCode::None},
        {"Spacebar", KeyCode::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseKeyCode(c.name), c.code) << c.name;
    // Every code's canonical name parses back to it.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto code = static_cast<KeyCode>(i);
        EXPECT_EQ(ParseKeyCode(KeyCodeName(code)), code) << i;
    }
    EXPECT_EQ(KeyCodeName(KeyCode::None), "");
}

TEST(Input, KeysReadDownHeldAndUpFrameByFrameAndATapIsNeverLost) {
    Input in;
    in.KeyDown(KeyCode::Space);
    EXPECT_FALSE(in.GetKey("Space"));  // nothing shows before the boundary
    in.NewFrame(0.02f);
    EXPECT_TRUE(in.GetKey("Space"));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Space));
    in.KeyDown(KeyCode::Space);  // auto-repeat
    in.NewFrame(0.02f);
    EXPECT_TRUE(in.GetKey(KeyCode::Space));
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Space));
    in.KeyUp(KeyCode::Space);
    in.NewFrame(0.02f);
    EXPECT_FALSE(in.GetKey(KeyCode::Space));
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Space));
    in.NewFrame(0.02f);
    EXPECT_FALSE(in.GetKeyUp(KeyCode::Space));

    // Down and up between two boundaries: held, down and up for one frame.
    in.KeyDown("q");
    in.KeyUp("Q");
    in.NewFrame(0.02f);
    EXPECT_TRUE(in.GetKey(KeyCode::Q));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Q));
    in.NewFrame(0.02f);
    EXPECT_FALSE(in.GetKey(KeyCode::Q));

    // Unknown names feed nothing and read false; gamepad buttons read by name.
    EXPECT_FALSE(in.KeyDown("NoSuchKey"));
    in.GamepadButtonDown(GamepadButton::Start);
    in.NewFrame(0.02f);
    EXPECT_FALSE(in.GetKey("NoSuchKey"));
    EXPECT_FALSE(in.GetKey(""));
    EXPECT_TRUE(in.GetKey("GamepadStart"));
    EXPECT_TRUE(in.GetKey("JoystickButton6"));
}

TEST(Input, MouseButtonsZeroToTwoWheelAndMovementAxes) {
    Input in;
    in.MouseMoveTo({100, 100});
    in.NewFrame(0.02f);
    in.MouseButtonDown(1);
    in.MouseButtonDown(5);  // beyond the three buttons: ignored
    in.MouseMoveTo({120, 90});
    in.MouseMoveBy({5, 0});
    in.MouseWheel(2);
    in.NewFrame(0.02f);
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButton(5));
    EXPECT_FALSE(in.GetMouseButton(-1));
    EXPECT_EQ(in.mousePosition(), (Vec2{125, 90}));
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 2.5f);  // 25 px x 0.1
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 0.2f);
    in.NewFrame(0.02f);  // no movement this frame
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_FALSE(in.GetMouseButtonDown(1));
}

TEST(Input, KeyboardAxesRiseAndFallAtTheirRatesAndSnapOnReversal) {
    Input in;
    const float dt = 0.1f;  // 0.3 units per frame at the default rates
    std::vector<float> seen;
    auto frame = [&] {
        in.NewFrame(dt);
        seen.push_back(std::round(in.GetAxis("Horizontal") * 100) / 100);
    };
    in.KeyDown(KeyCode::D);
    for (int i = 0; i < 4; ++i) frame();  // 0.3 0.6 0.9 1
    in.KeyUp(KeyCode::D);
    frame();  // 0.7
    in.KeyDown(KeyCode::LeftArrow);
    frame();  // reversal: snaps to 0, then -0.3
    in.KeyDown(KeyCode::RightArrow);
    frame();  // both directions: target 0, falls toward 0
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.6f, 0.9f, 1.0f, 0.7f, -0.3f, 0.0f}));
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);
    in.KeyUp(KeyCode::RightArrow);
    in.NewFrame(dt);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), -1.0f);  // raw skips the smoothing
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.3f);

    // Vertical uses W/S and the arrows the same way.
    in.KeyDown(KeyCode::W);
    in.NewFrame(1.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1.0f);
    in.settings.keyFall = 10;
    in.KeyUp(KeyCode::W);
    in.NewFrame(0.05f);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0.5f);
}

TEST(Input, StickDeadZoneAndVirtualAxesAddToNamedAxes) {
    Input in;
    in.SetGamepadAxis(GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    in.NewFrame(0.02f);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);
    in.SetGamepadAxis(GamepadAxis::LeftX, 1.0f);
    in.SetGamepadAxis(GamepadAxis::LeftY, -0.595f);  // half way between the dead zone and full tilt
    in.NewFrame(0.02f);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f);
    EXPECT_NEAR(in.GetAxis("Vertical"), -0.5f, 1e-5f);

    // An on-screen stick adds to the device value; the sum is clamped for the movement axes.
    auto stick = in.RegisterVirtualAxis("Vertical");
    stick->value = 0.25f;
    EXPECT_NEAR(in.GetAxis("Vertical"), -0.25f, 1e-5f);
    stick->value = -2.0f;
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -1.0f);
    // Mouse axes and free names are not clamped; two registrations of one name sum.
    auto zoomA = in.RegisterVirtualAxis("Mouse ScrollWheel");
    auto zoomB = in.RegisterVirtualAxis("Mouse ScrollWheel");
    zoomA->value = 1.5f;
    zoomB->value = 1.0f;
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 2.5f);
    auto throttle = in.RegisterVirtualAxis("Throttle");
    throttle->value = 3.0f;
    EXPECT_FLOAT_EQ(in.GetAxis("Throttle"), 3.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Unregistered"), 0.0f);
    // Letting go of a registration removes its contribution.
    zoomA.reset();
    stick.reset();
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 1.0f);
    EXPECT_NEAR(in.GetAxis("Vertical"), -0.5f, 1e-5f);
}

std::string Phases(const Input& in) {
    static const char* names[] = {"began", "moved", "stationary", "ended", "cancelled"};
    std::string s;
    for (const Touch& t : in.touches()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%d:%s(%g,%g d%g,%g) ", t.fingerId, names[static_cast<int>(t.phase)],
                      t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y);
        s += buf;
    }
    return s;
}

TEST(Input, TouchesGoThroughTheirPhasesInPlatformOrder) {
    Input in;
    in.TouchDown(7, {10, 10});
    in.NewFrame(0.02f);
    EXPECT_EQ(Phases(in), "7:began(10,10 d0,0) ");
    EXPECT_EQ(in.GetTouch(0).fingerId, 7);
    EXPECT_EQ(in.GetTouch(1).fingerId, -1);  // out of range: an empty touch, no exception
    EXPECT_EQ(in.GetTouch(-1).phase, TouchPhase::Ended);
    in.TouchDown(2, {50, 50});
    in.TouchMove(7, {12, 10});
    in.TouchMove(7, {15, 11});  // moves within a frame sum
    in.NewFrame(0.02f);
    EXPECT_EQ(Phases(in), "7:moved(15,11 d5,1) 2:began(50,50 d0,0) ");
    in.TouchUp(7, {16, 11});
    in.NewFrame(0.02f);
    EXPECT_EQ(Phases(in), "7:ended(16,11 d1,0) 2:stationary(50,50 d0,0) ");
    in.TouchCancel(2);
    in.TouchDown(7, {1, 1});  // the id comes back as a new touch, listed after the others
    in.NewFrame(0.02f);
    EXPECT_EQ(Phases(in), "2:cancelled(50,50 d0,0) 7:began(1,1 d0,0) ");
    in.NewFrame(0.02f);
    EXPECT_EQ(Phases(in), "7:stationary(1,1 d0,0) ");
    EXPECT_EQ(in.touchCount(), 1);

    // A touch that goes down and up between boundaries still begins, then ends.
    in.TouchDown(3, {5, 5});
    in.TouchUp(3, {6, 5});
    in.NewFrame(0.02f);
    EXPECT_EQ(Phases(in), "7:stationary(1,1 d0,0) 3:began(6,5 d0,0) ");
    in.NewFrame(0.02f);
    EXPECT_EQ(Phases(in), "7:stationary(1,1 d0,0) 3:ended(6,5 d0,0) ");
    in.NewFrame(0.02f);
    EXPECT_EQ(Phases(in), "7:stationary(1,1 d0,0) ");

    // Moves and ends for unknown ids are ignored; losing focus cancels what is down.
    in.TouchMove(99, {0, 0});
    in.TouchUp(98, {0, 0});
    in.ReleaseAll();
    in.NewFrame(0.02f);
    EXPECT_EQ(Phases(in), "7:cancelled(1,1 d0,0) ");
}

TEST(Input, PrimaryTouchDrivesTheMouseAndThePointerUnlessSwitchedOff) {
    Input in;
    in.MouseMoveTo({700, 700});
    in.NewFrame(0.02f);
    EXPECT_EQ(in.pointerPosition(), (Vec2{700, 700}));

    in.TouchDown(1, {100, 100});
    in.TouchDown(2, {300, 300});
    in.NewFrame(0.02f);
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 100}));  // the primary touch
    EXPECT_EQ(in.mousePosition(), (Vec2{100, 100}));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_FALSE(in.deviceMouseButton(0));         // the UI's mouse is the device alone
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);  // touches never move the mouse axes
    in.TouchMove(2, {310, 300});                   // not the primary: the mouse stays
    in.TouchUp(1, {100, 100});
    in.NewFrame(0.02f);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    in.NewFrame(0.02f);
    EXPECT_EQ(in.pointerPosition(), (Vec2{310, 300}));  // primary gone: the first touch left
    EXPECT_EQ(in.mousePosition(), (Vec2{100, 100}));

    // With the simulation off, touches leave the mouse alone; the pointer is still the touch.
    in.TouchUp(2, {310, 300});
    in.NewFrame(0.02f);
    in.NewFrame(0.02f);
    in.setSimulateMouseWithTouches(false);
    in.TouchDown(5, {40, 40});
    in.NewFrame(0.02f);
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), (Vec2{100, 100}));
    EXPECT_EQ(in.pointerPosition(), (Vec2{40, 40}));
    in.TouchUp(5, {40, 40});
    in.NewFrame(0.02f);
    in.NewFrame(0.02f);
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 100}));
}

TEST(Input, MouseKeyCodesAndGamepadAxesByName) {
    Input in;
    EXPECT_EQ(ParseKeyCode("mouse1"), KeyCode::Mouse1);
    EXPECT_EQ(KeyCodeName(KeyCode::Mouse2), "Mouse2");
    in.KeyDown(KeyCode::Mouse1);                    // feeds the mouse button
    in.SetGamepadAxis(GamepadAxis::RightX, -0.1f);  // inside the dead zone
    in.SetGamepadAxis(GamepadAxis::LeftY, 1.0f);
    in.SetGamepadAxis(GamepadAxis::LeftTrigger, 0.4f);
    in.NewFrame(0.016f);
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_TRUE(in.GetKey("Mouse1"));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Mouse1));
    EXPECT_FALSE(in.GetKey(KeyCode::Mouse0));
    EXPECT_FLOAT_EQ(in.GetAxis("Gamepad Left Y"), 1);
    EXPECT_FLOAT_EQ(in.GetAxis("Gamepad Right X"), 0);
    EXPECT_FLOAT_EQ(in.GetAxis("Gamepad Left Trigger"), 0.4f);
    EXPECT_TRUE(Input::IsGamepadAxisName("Gamepad Right Trigger"));
    EXPECT_FALSE(Input::IsGamepadAxisName("Horizontal"));
}

TEST(Input, TheMouseIsOneMoreFingerAfterTheTouches) {
    Input in;
    in.TouchDown(4, {10, 10});
    in.MouseMoveTo({100, 100});
    in.MouseButtonDown(0);
    in.NewFrame(0.016f);
    ASSERT_EQ(in.fingers().size(), 2u);
    EXPECT_EQ(in.touchCount(), 1);  // the mouse is not a touch
    EXPECT_EQ(in.fingers()[1].fingerId, Input::kMouseFinger);
    EXPECT_EQ(in.fingers()[1].phase, TouchPhase::Began);
    in.MouseMoveTo({110, 100});
    in.NewFrame(0.016f);
    EXPECT_EQ(in.fingers()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(in.fingers()[1].deltaPosition, Vec2(10, 0));
    in.MouseButtonUp(0);
    in.NewFrame(0.016f);
    EXPECT_EQ(in.fingers()[1].phase, TouchPhase::Ended);
    in.NewFrame(0.016f);
    EXPECT_EQ(in.fingers().size(), 1u);

    in.MouseButtonDown(0);  // a click within one frame still begins and ends
    in.MouseButtonUp(0);
    in.NewFrame(0.016f);
    EXPECT_EQ(in.fingers().back().phase, TouchPhase::Began);
    in.NewFrame(0.016f);
    EXPECT_EQ(in.fingers().back().phase, TouchPhase::Ended);

    in.mouseAsFinger = false;
    in.MouseButtonDown(0);
    in.NewFrame(0.016f);
    EXPECT_EQ(in.fingers().size(), 1u);
}

TEST(Input, AsAnEngineSystemItTurnsOverOncePerFrameAndKeepsCursorState) {
    test::TestScene scene;
    EXPECT_FALSE(Input::Current().GetKey(KeyCode::A));  // idle instance without a system
    Input& in = scene.engine().AddSystem<Input>();
    EXPECT_EQ(&Input::Current(), &in);
    in.KeyDown(KeyCode::A);
    scene.Step();
    EXPECT_TRUE(in.GetKeyDown(KeyCode::A));
    in.OnFrameBegin();  // a second boundary within the same frame does nothing
    EXPECT_TRUE(in.GetKeyDown(KeyCode::A));
    scene.Step();
    EXPECT_FALSE(in.GetKeyDown(KeyCode::A));
    EXPECT_TRUE(in.GetKey(KeyCode::A));

    EXPECT_EQ(in.cursorLockState(), CursorLockMode::None);
    in.setCursorLockState(CursorLockMode::Confined);
    in.setCursorVisible(false);
    EXPECT_EQ(static_cast<int>(in.cursorLockState()), 2);
    EXPECT_FALSE(in.cursorVisible());
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// What one input shows after a frame, for comparing a recorded input with its replay.
std::string Snapshot(const Input& in) {
    std::string s;
    auto add = [&s](auto value) { s.append(std::to_string(value)).append(" "); };
    add(in.GetKey(KeyCode::W));
    add(in.GetKeyDown(KeyCode::GamepadA));
    add(in.GetMouseButton(0));
    add(in.GetMouseButtonUp(1));
    for (const char* axis : {"Vertical", "Horizontal", "Mouse X", "Mouse ScrollWheel"}) add(in.GetAxis(axis));
    add(in.mousePosition().x);
    add(in.pointerPosition().y);
    for (const Touch& t : in.touches()) {
        add(t.fingerId);
        add(static_cast<int>(t.phase));
        add(t.position.x);
    }
    return s;
}

TEST(Input, EveryFeedCallIsHeardOnceAndFeedingTheEventsBackGivesTheSameFrames) {
    Input recorded;
    std::vector<InputEvent> heard;
    recorded.onFeed = [&](const InputEvent& e) { heard.push_back(e); };
    std::vector<std::vector<InputEvent>> frames;
    std::vector<std::string> shown;
    const std::vector<std::function<void(Input&)>> script = {
        [](Input& in) {
            in.KeyDown("W");
            in.TouchDown(3, {10, 20});
            in.MouseMoveTo({5, 6});
        },
        [](Input& in) {
            in.TouchMove(3, {15, 25});
            in.GamepadButtonDown(GamepadButton::A);
            in.SetGamepadAxis(GamepadAxis::LeftX, 0.7f);
            in.MouseWheel(2);
        },
        [](Input& in) {
            in.TouchUp(3, {16, 26});  // moves the touch itself: heard once
            in.MouseButtonDown(1);
            in.MouseMoveBy({3, -1});
        },
        [](Input& in) {
            in.TouchDown(4, {1, 1});
            in.ReleaseAll();  // lets go of everything itself: heard once
        },
        [](Input& in) { in.TouchCancel(4); },
    };
    for (const auto& step : script) {
        step(recorded);
        frames.push_back(heard);
        heard.clear();
        recorded.NewFrame(0.1f);
        shown.push_back(Snapshot(recorded));
    }
    EXPECT_EQ(frames[2].size(), 3u);
    ASSERT_EQ(frames[3].size(), 2u);
    EXPECT_EQ(frames[3][1].kind, InputEvent::Kind::ReleaseAll);
    EXPECT_EQ(frames[1][1], (InputEvent{InputEvent::Kind::KeyDown, static_cast<int>(KeyCode::GamepadA)}));

    Input replayed;
    for (size_t i = 0; i < frames.size(); ++i) {
        for (const InputEvent& e : frames[i]) replayed.Feed(e);
        replayed.NewFrame(0.1f);
        EXPECT_EQ(Snapshot(replayed), shown[i]) << "frame " << i;
    }
}

}  // namespace
}  // namespace eng
