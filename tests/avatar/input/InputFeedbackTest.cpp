/*
 * Tests what hangs off the input hub: vibration, the cursor lock loop, layout events, binding
 * prompts, a rectangle follower and an animator flag. Most tests share one pattern: a Toggle
 * source is switched through `on`, the hub is processed by hand so that its mode or output
 * changes, and the consumer is then checked through recorded calls, text or component state. The
 * Layout fixture builds a small tree of input objects that the layout and prompt tests share. The
 * vibrator bridge is global to the engine, so a scope object installs and removes it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "avatar/input/ConstraintRectUI.h"
#include "avatar/input/InputButtonAnimator.h"
#include "avatar/input/CursorModeInput.h"
#include "avatar/input/InputHubController.h"
#include "avatar/input/InputPostprocessController.h"
#include "avatar/input/InputVibrationController.h"
#include "avatar/input/LayoutSwitchUI.h"
#include "avatar/input/MechanicalAxisController.h"
#include "avatar/input/MechanicalButtonController.h"
#include "avatar/input/MechanicalDirection2DController.h"
#include "avatar/input/MechanicalPromptsUI.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Vibrator.h"
#include "engine/ui/Text.h"
#include "tests/avatar/input/InputRig.h"

namespace avatar_test {
namespace {

using Mode = InputHubController::Mode;

// Records what reaches the engine's vibrator; installed for one test.
struct RecordingVibrator final : eng::VibratorBridge {
    // Not owned: the vector belongs to the test and must outlive the installed bridge.
    std::vector<int64_t>* calls;
    bool present = true;
    explicit RecordingVibrator(std::vector<int64_t>* c, bool has) : calls(c), present(has) {}
    void Vibrate(int64_t ms) override { calls->push_back(ms); }
    // Pattern calls are logged as 1000 + repeat, so they can't be mistaken for a length in this
    // test: repeat 1 gives 1001.
    void Vibrate(std::span<const int64_t>, int repeat) override { calls->push_back(1000 + repeat); }
    void Vibrate() override {
        calls->push_back(-1);
    }  // must never be used: no platform call without a length
    void Cancel() override { calls->push_back(-2); }
    bool HasVibrator() const override { return present; }
};

// Installs the recorder for one block and removes it on leaving. The call list must be declared
// before the scope, because locals die in reverse order and the bridge still points at the list.
struct BridgeScope {
    BridgeScope(std::vector<int64_t>* calls, bool present) {
        eng::Vibrator::SetBridge(std::make_unique<RecordingVibrator>(calls, present));
    }
    ~BridgeScope() { eng::Vibrator::SetBridge(nullptr); }
};

// A source that reads as active while `on`.
class Toggle final : public InputComponentController {
public:
    bool on = false;
    // A change of `on` has no effect until something calls Process; here that is the hub.
    void Process() override { VirtualInput->setIsPressed(on); }
};

TEST(InputVibration, OneFrameOfVibrationOnlyInTouchscreenMode) {
    std::vector<int64_t> calls;
    BridgeScope bridge(&calls, true);
    InputRig s;
    // One frame at 1/60 s is 16.67 ms, which must arrive at the vibrator as 16 whole milliseconds.
    s.scene.setFrameTime(1.0f / 60.0f);
    auto& hub = s.scene.Spawn<InputHubController>("Hub");
    auto& touch = s.Source<Toggle>(hub.object(), "Touchscreen");
    auto& pad = s.Source<Toggle>(hub.object(), "Gamepad");
    hub.Touchscreen = &touch;
    hub.Gamepad = &pad;
    auto& vib = s.scene.Spawn<InputVibrationController>("Vibration");
    vib.Hub = &hub;
    touch.on = true;
    // Puts the hub into touchscreen mode before the first call, since the mode decides whether
    // vibration is passed on.
    hub.Process();
    s.scene.Step();

    // The one call that gets through. Half strength does not halve the duration: the recorded
    // length is still the full frame's 16.
    vib.Vibrate(0.5f, 0);
    vib.Vibrate(0, 0);  // no strength
    vib.Power = 0;
    vib.Vibrate(1, 1);  // no power
    vib.Power = 1;
    touch.on = false;
    pad.on = true;
    hub.Process();
    vib.Vibrate(1, 1);  // gamepad mode
    EXPECT_EQ(calls, (std::vector<int64_t>{16}));
}

TEST(InputVibration, TheBridgeNeverCallsVibrateWithoutALengthAndIsSilentWithoutAVibrator) {
    using Bridge = InputVibrationController::AndroidVibration;
    std::vector<int64_t> calls;
    {
        BridgeScope bridge(&calls, true);
        // A call without a length must be turned into one with the default length; the recorder
        // would log -1 if it were passed on as it is.
        Bridge::Vibrate();
        Bridge::Vibrate(40);
        const int64_t pattern[] = {0, 10};
        Bridge::Vibrate(pattern, 1);
        Bridge::Cancel();
        EXPECT_TRUE(Bridge::HasVibrator());
    }
    EXPECT_EQ(calls, (std::vector<int64_t>{Bridge::kDefaultMilliseconds, 40, 1001, -2}));
    // The same list serves both halves, so it is emptied before the bridge that reports no
    // vibrator is installed.
    calls.clear();
    {
        BridgeScope bridge(&calls, false);
        Bridge::Vibrate();
        Bridge::Vibrate(40);
        Bridge::Cancel();
        EXPECT_FALSE(Bridge::HasVibrator());
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Bridge::isAndroid());
}

TEST(CursorModeInput, LockedToConfinedPassesThroughFreeAndOneLoopRunsAfterReEnabling) {
    InputRig s;
    s.scene.setFrameTime(0.1f);
    s.input.setCursorLockState(eng::CursorLockMode::Locked);
    s.input.setCursorVisible(false);
    // lockMode is static and not tied to the keeper, so it can be set before the component exists
    // and changed while its loop runs.
    CursorModeInput::lockMode = eng::CursorLockMode::Confined;
    auto& keeper = s.scene.Spawn<CursorModeInput>("Cursor");
    // Switching off and on again must replace the running loop. If disabling left the old one
    // alive, two sequences would be counted here.
    keeper.setEnabled(false);
    keeper.setEnabled(true);
    EXPECT_EQ(keeper.runningSequenceCount(), 1);

    s.scene.Step(3);  // 0.3 s: the first interval
    EXPECT_EQ(s.input.cursorLockState(), eng::CursorLockMode::None);
    EXPECT_TRUE(s.input.cursorVisible());
    // The second interval completes the change: Locked to None took the first 0.3 s, None to
    // Confined takes the next.
    s.scene.Step(3);
    EXPECT_EQ(s.input.cursorLockState(), eng::CursorLockMode::Confined);
    EXPECT_TRUE(s.input.cursorVisible());

    // The way back needs no stop at None: Confined becomes Locked within one interval, and the
    // cursor is hidden with it.
    CursorModeInput::lockMode = eng::CursorLockMode::Locked;
    s.scene.Step(3);
    EXPECT_EQ(s.input.cursorLockState(), eng::CursorLockMode::Locked);
    EXPECT_FALSE(s.input.cursorVisible());
    keeper.setEnabled(false);
    EXPECT_EQ(keeper.runningSequenceCount(), 0);
}

// A layout with two input objects under it: Move (a direction on WASD, the left stick for the
// gamepad) and Jump (Space, the pad's A button, the left mouse button).
struct Layout : InputRig {
    // Members initialise in declaration order: root needs the scene from the InputRig base, and
    // layout needs root.
    eng::SceneObject& root = scene.Create("Layout");
    LayoutSwitchUI& layout = root.AddComponent<LayoutSwitchUI>();
    // Log of the layout events in the order they fire, each word followed by a space.
    std::string calls;
    InputHubController* moveHub = nullptr;
    Toggle* moveTouch = nullptr;
    Toggle* moveMouse = nullptr;
    Toggle* movePad = nullptr;
    eng::Text* label = nullptr;

    Layout() {
        layout.OnKeyboardMouseInput.Add([this] { calls += "keyboard+mouse "; });
        layout.OnGamepadInput.Add([this] { calls += "gamepad "; });
        layout.OnTouchscreenInput.Add([this] { calls += "touchscreen "; });

        eng::SceneObject& move = scene.Create("Move", &root);
        moveHub = &move.AddComponent<InputHubController>();
        move.AddComponent<InputPostprocessController>().AvatarInputName = "Move";
        // The two mechanical sources are not assigned to the hub. They supply binding names for
        // the prompts, while the toggles further down decide which device is in use.
        auto& keys = Source<MechanicalDirection2DController>(move, "Keyboard");
        keys.HorizontalNegativeName = "A";
        keys.HorizontalPositiveName = "D";
        keys.VerticalNegativeName = "S";
        keys.VerticalPositiveName = "W";
        auto& stick = Source<MechanicalDirection2DController>(move, "Gamepad");
        // The same name on both sides means one analog axis, and the prompt lists it once instead
        // of twice.
        stick.HorizontalNegativeName = stick.HorizontalPositiveName = "Gamepad Left X";
        stick.VerticalNegativeName = stick.VerticalPositiveName = "Gamepad Left Y";
        eng::SceneObject& moveSources = scene.Create("Sources", &move);
        moveTouch = &Source<Toggle>(moveSources, "Touch");
        moveMouse = &Source<Toggle>(moveSources, "Mouse");
        movePad = &Source<Toggle>(moveSources, "Pad");
        moveHub->Touchscreen = moveTouch;
        moveHub->Mouse = moveMouse;
        moveHub->Gamepad = movePad;

        eng::SceneObject& jump = scene.Create("Jump", &root);
        jump.AddComponent<InputHubController>();
        jump.AddComponent<InputPostprocessController>().AvatarInputName = "Jump";
        Source<MechanicalButtonController>(jump, "Keyboard").Name = "Space";
        Source<MechanicalButtonController>(jump, "Gamepad").Name = "JoystickButton0";
        Source<MechanicalButtonController>(jump, "Mouse").Name = "MouseLeft";

        eng::SceneObject& look = scene.Create("Look", &root);
        look.AddComponent<InputHubController>();
        look.AddComponent<InputPostprocessController>().AvatarInputName = "Look";
        auto& mouseX = Source<MechanicalAxisController>(look, "Mouse");
        mouseX.NegativeName = mouseX.PositiveName = "Mouse X";

        eng::SceneObject& prompts = scene.Create("Prompts", &root);
        label = &prompts.AddComponent<eng::Text>();
        // A marker text, so that a test can tell "left alone" from "rewritten as empty".
        label->text = "(none yet)";
        prompts.AddComponent<MechanicalPromptsUI>();
    }
    // Switches one toggle on and the others off, then runs the hub, so a call looks like the
    // player moving from one device to another.
    void Use(Toggle* source) {
        for (Toggle* t : {moveTouch, moveMouse, movePad}) t->on = t == source;
        moveHub->Process();
    }
};

TEST(LayoutSwitchUI, StartsInTouchscreenFormAndFollowsTheHubsDeviceFamily) {
    Layout l;
    l.scene.Step();
    // The first frame announces the touchscreen form before a device has been used. The first
    // touch then reports it again, hence the doubled word in the final list.
    EXPECT_EQ(l.calls, "touchscreen ");
    l.Use(l.moveTouch);
    l.Use(l.moveMouse);
    l.Use(l.movePad);
    l.Use(l.moveTouch);
    EXPECT_EQ(l.calls, "touchscreen touchscreen keyboard+mouse gamepad touchscreen ");
}

TEST(MechanicalPromptsUI, ListsTheBindingsOfTheDeviceFamilyInUse) {
    Layout l;
    l.scene.Step();
    EXPECT_EQ(l.label->text, "(none yet)");
    l.Use(l.moveTouch);
    EXPECT_EQ(l.label->text, "(none yet)");  // touchscreen use leaves the text alone
    l.Use(l.moveMouse);
    // Keyboard and mouse count as one family, so Jump lists both of its sources. A direction's
    // names run horizontal negative, positive, then vertical negative, positive.
    EXPECT_EQ(l.label->text, "Move = A/D/S/W\nJump = Space MouseLeft\nLook = Mouse X\n");
    l.Use(l.movePad);
    // Look has no gamepad source, and its line stays in the list with nothing after the equals
    // sign.
    EXPECT_EQ(l.label->text, "Move = Gamepad Left X/Gamepad Left Y\nJump = JoystickButton0\nLook =\n");
}

TEST(ConstraintRectUI, FollowsTheSourceRectangle) {
    InputRig s;
    auto& canvas = eng::test::MakeCanvas(s.scene);
    auto& from = eng::test::MakeRect(s.scene, canvas.object(), "From", {10, 20}, {30, 40});
    auto& to = eng::test::MakeRect(s.scene, canvas.object(), "To", {0, 0}, {5, 5});
    auto& follow = to.object().AddComponent<ConstraintRectUI>();
    from.setAnchors({0.2f, 0.1f}, {0.3f, 0.4f});
    from.setAnchoredPosition3D({7, 8, 9});
    from.setLocalRotation(eng::Quat::Euler(0, 0, 30));
    s.scene.Step();
    EXPECT_EQ(to.anchoredPosition3D(), eng::Vec3(0, 0, 0));  // nothing to follow yet
    // From the next frame the follower copies anchors, position, size and rotation; To's own 5 x 5
    // size gives way to From's 30 x 40.
    follow.Source = &from;
    s.scene.Step();
    EXPECT_EQ(to.anchoredPosition3D(), eng::Vec3(7, 8, 9));
    EXPECT_EQ(to.anchorMin(), eng::Vec2(0.2f, 0.1f));
    EXPECT_EQ(to.anchorMax(), eng::Vec2(0.3f, 0.4f));
    EXPECT_EQ(to.sizeDelta(), eng::Vec2(30, 40));
    EXPECT_NEAR(to.localRotation().eulerAngles().z, 30, 1e-3f);
}

TEST(InputButtonAnimator, IsPressedFollowsTheHubsOutput) {
    InputRig s;
    auto controller = std::make_shared<eng::AnimatorController>("Button");
    controller->AddParameter("IsPressed", eng::AnimatorParameterKind::Bool);
    controller->AddState("Idle", nullptr);
    auto& hub = s.scene.Spawn<InputHubController>("Fire");
    auto& touch = s.Source<Toggle>(hub.object(), "Touchscreen");
    hub.Touchscreen = &touch;
    eng::SceneObject& visual = s.scene.Create("Visual");
    auto& animator = visual.AddComponent<eng::Animator>(controller);
    // The component takes the pressed state from the hub's output during scene steps, so the hub
    // has to be processed before stepping.
    visual.AddComponent<InputButtonAnimator>().hub = &hub;
    touch.on = true;
    hub.Process();
    s.scene.Step(2);
    EXPECT_TRUE(animator.GetBool("IsPressed"));
    touch.on = false;
    hub.Process();
    s.scene.Step();
    EXPECT_FALSE(animator.GetBool("IsPressed"));
}

}  // namespace
}  // namespace avatar_test
