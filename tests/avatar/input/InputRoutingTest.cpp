/*
 * Tests the route of an input value: a source writes its record, the hub picks one source's
 * record, and the post-processor writes that value into the input of the same name on the avatar
 * the camera rig controls. From there a transfer controller can pass it to or from a second
 * avatar. The configuration tests cover the step before, where sources take settings and a shared
 * record from a template tree. The Hub fixture processes its hub by hand, while Rig and the
 * fixture built on it let scene steps run the chain.
 */
#include <gtest/gtest.h>

#include "avatar/camera/PlayerCameraController.h"
#include "avatar/input/InputConfigurationController.h"
#include "avatar/input/InputHubController.h"
#include "avatar/input/InputPostprocessController.h"
#include "avatar/input/InputTransferController.h"
#include "avatar/input/ManagerInputController.h"
#include "avatar/input/MechanicalAxisController.h"
#include "avatar/input/MechanicalDirection2DController.h"
#include "avatar/input/TouchscreenJoystickController.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "tests/avatar/input/InputRig.h"

namespace avatar_test {
namespace {

using Mode = InputHubController::Mode;

// A source whose axis the test sets; Process copies it into the output record.
class SetSource final : public InputComponentController {
public:
    float next = 0;
    // Counts calls, which shows that the hub samples a source even when no device is in use.
    int processed = 0;
    // Writes the axis alone. A direction or pressed state that a test puts into the record
    // beforehand therefore survives the call.
    void Process() override {
        ++processed;
        VirtualInput->Axis = next;
    }
};

struct Hub : InputRig {
    eng::SceneObject& root = scene.Create("Move");
    InputHubController& hub = root.AddComponent<InputHubController>();
    SetSource& keyboard = Source<SetSource>(root, "Keyboard");
    SetSource& mouse = Source<SetSource>(root, "Mouse");
    SetSource& gamepad = Source<SetSource>(root, "Gamepad");
    SetSource& touch = Source<SetSource>(root, "Touchscreen");
    std::vector<Mode> changes;

    Hub() {
        hub.Keyboard = &keyboard;
        hub.Mouse = &mouse;
        hub.Gamepad = &gamepad;
        hub.Touchscreen = &touch;
        // The handler captures the fixture's address, so a Hub has to stay where it was
        // constructed.
        hub.OnInputModeChanged.Add([this](Mode m) { changes.push_back(m); });
    }
    // Sets the four sources' next values (keyboard, mouse, gamepad, touchscreen) and runs the hub.
    void Step(float k, float m, float g, float t) {
        // Goes through the hub's handles, not the fixture's references: an unset or destroyed
        // source yields null, the cast yields null as well, and the value is dropped.
        auto set = [](const eng::Handle<InputComponentController>& h, float v) {
            if (auto* s = dynamic_cast<SetSource*>(h.get())) s->next = v;
        };
        set(hub.Keyboard, k);
        set(hub.Mouse, m);
        set(hub.Gamepad, g);
        set(hub.Touchscreen, t);
        hub.Process();
    }
};

TEST(InputHub, TheDeviceUsedLastWinsAndThePriorityBreaksTies) {
    Hub h;
    // With all values at zero the sources are sampled, but the mode stays None and no change is
    // reported.
    h.Step(0, 0, 0, 0);
    EXPECT_EQ(h.hub.inputMode(), Mode::None);
    EXPECT_TRUE(h.changes.empty());
    EXPECT_EQ(h.keyboard.processed, 1);

    // The first device in use changes the mode from None and gives the first change event.
    h.Step(1, 0, 0, 0);
    EXPECT_EQ(h.hub.inputMode(), Mode::Keyboard);
    h.Step(1, 0, 0, 0.5f);  // the screen is touched while the key is still held
    EXPECT_EQ(h.hub.inputMode(), Mode::Touchscreen);
    EXPECT_EQ(h.hub.Input, h.touch.VirtualInput);  // the source's own record
    h.Step(0, 0, 0, 0);                            // nothing in use: the mode stays
    EXPECT_EQ(h.hub.inputMode(), Mode::Touchscreen);
    // The step before was idle, so both devices become active together and recency can't decide;
    // the gamepad ranks above the keyboard.
    h.Step(1, 0, 1, 0);  // gamepad and keyboard in the same step
    EXPECT_EQ(h.hub.inputMode(), Mode::Gamepad);
    h.Step(0, 1, 0, 0);
    EXPECT_EQ(h.hub.inputMode(), Mode::Mouse);
    // Six steps but four entries: the first idle step and the later one, which kept the
    // touchscreen mode, report nothing.
    EXPECT_EQ(h.changes, (std::vector<Mode>{Mode::Keyboard, Mode::Touchscreen, Mode::Gamepad, Mode::Mouse}));
}

TEST(InputHub, MissingSourcesAreSkipped) {
    Hub h;
    // Two ways for a source to be absent: a handle that was cleared, and one whose object has been
    // destroyed.
    h.hub.Mouse = nullptr;
    h.scene.engine().Destroy(&h.gamepad.object());
    h.scene.Step();
    // The values meant for mouse and gamepad have nowhere to go, so the hub sees no activity and
    // stays in None.
    h.Step(0, 1, 1, 0);
    EXPECT_EQ(h.hub.inputMode(), Mode::None);
    // The sources that remain keep working beside the missing ones.
    h.Step(1, 0, 0, 0);
    EXPECT_EQ(h.hub.inputMode(), Mode::Keyboard);
}

// An avatar with the player's camera rig under it, and one input object per avatar input with a hub,
// a post-processor and a keyboard source.
struct Rig : InputRig {
    // The avatar is declared first because the camera rig is created as its child, which is how
    // the camera finds the avatar to control.
    AvatarOverallInput& avatar = Avatar(
        "Hero", {{"Move", InputType::Direction}, {"Jump", InputType::Button}, {"Steer", InputType::Axis}});
    eng::SceneObject& rigObject = scene.Create("CameraRig", &avatar.object());
    PlayerCameraController& camera = rigObject.AddComponent<PlayerCameraController>();

    // The pointers are not owned; the components live as long as their scene objects.
    struct Feed {
        InputHubController* hub;
        InputPostprocessController* post;
        SetSource* keyboard;
    };
    // The name serves twice, as the scene object's name and as the avatar input to write to.
    // Unless `under` is given, the object goes below the camera rig, whose controller knows the
    // avatar.
    Feed Input(const std::string& name, eng::SceneObject* under = nullptr) {
        eng::SceneObject& o = scene.Create(name, under ? under : &rigObject);
        auto& hub = o.AddComponent<InputHubController>();
        auto& post = o.AddComponent<InputPostprocessController>();
        post.AvatarInputName = name;
        auto& kb = Source<SetSource>(o, "Keyboard");
        hub.Keyboard = &kb;
        return {&hub, &post, &kb};
    }
};

TEST(InputPostprocess, WritesTheHubsValueIntoTheControlledAvatarsInputByItsType) {
    Rig r;
    EXPECT_EQ(r.camera.ControllableAvatar.get(), &r.avatar);
    EXPECT_TRUE(r.avatar.HasPlayer());
    Rig::Feed move = r.Input("Move");
    Rig::Feed steer = r.Input("Steer");
    Rig::Feed jump = r.Input("Jump");
    EXPECT_FALSE(r.input.simulateMouseWithTouches());

    // The hub passes on the record of an active source, so the direction is placed in the record
    // directly and a non-zero axis marks the source as active.
    move.keyboard->VirtualInput->Direction = {3, 4};  // SetSource only writes the axis
    move.keyboard->next = 1;                          // (active)
    steer.keyboard->next = -2.5f;
    jump.keyboard->VirtualInput->setIsPressed(true);
    r.scene.Step();  // one physics step
    // The vector (3, 4) has length 5 and is cut to length 1, giving (0.6, 0.8). In the same way
    // the axis value -2.5 is limited to -1.
    EXPECT_EQ(r.avatar.inputs().Find("Move")->Direction, eng::Vec2(0.6f, 0.8f));
    EXPECT_FLOAT_EQ(r.avatar.inputs().Find("Steer")->Axis, -1);
    EXPECT_TRUE(r.avatar.inputs().Find("Jump")->isPressed());

    // With the limit switched off, the raw values must reach the avatar unchanged.
    move.post->NormalizeMagnitude = false;
    steer.post->NormalizeMagnitude = false;
    r.scene.Step();
    EXPECT_EQ(r.avatar.inputs().Find("Move")->Direction, eng::Vec2(3, 4));
    EXPECT_FLOAT_EQ(r.avatar.inputs().Find("Steer")->Axis, -2.5f);
}

TEST(InputPostprocess, WithoutAControlledAvatarTheHubStillRunsAndNothingIsWritten) {
    InputRig s;
    auto& avatar = s.Avatar("Hero", {{"Steer", InputType::Axis}});
    eng::SceneObject& rigObject = s.scene.Create("CameraRig");  // under no avatar
    auto& camera = rigObject.AddComponent<PlayerCameraController>();
    eng::SceneObject& o = s.scene.Create("Steer", &rigObject);
    auto& hub = o.AddComponent<InputHubController>();
    auto& post = o.AddComponent<InputPostprocessController>();
    post.AvatarInputName = "Steer";
    auto& kb = s.Source<SetSource>(o, "Keyboard");
    hub.Keyboard = &kb;
    kb.next = 0.5f;
    s.scene.Step();
    // The keyboard mode proves that the hub was processed, although the post-processor had no
    // input to write to.
    EXPECT_EQ(hub.inputMode(), Mode::Keyboard);
    EXPECT_EQ(post.input(), nullptr);
    EXPECT_FLOAT_EQ(avatar.inputs().Find("Steer")->Axis, 0);

    // Reparenting alone is enough for the camera to take the avatar, as no step runs before the
    // check. The post-processor follows in the next step with the 0.5 that the source still holds.
    rigObject.transform().SetParent(&avatar.transform());  // the rig takes control
    EXPECT_EQ(camera.ControllableAvatar.get(), &avatar);
    s.scene.Step();
    EXPECT_FLOAT_EQ(avatar.inputs().Find("Steer")->Axis, 0.5f);
}

TEST(InputPostprocess, KeysAndAFingerReachTheAvatarThroughRealSources) {
    Rig r;
    auto& canvas = eng::test::MakeCanvas(r.scene);
    // Three moves build the chain avatar, canvas, rig. The rig leaves the avatar for the canvas,
    // and hanging the canvas under the avatar then puts the avatar above the rig again.
    r.rigObject.transform().SetParent(&canvas.transform());  // the layout lives on the canvas
    r.avatar.transform().SetParent(nullptr);
    canvas.transform().SetParent(&r.avatar.transform());
    eng::SceneObject& move = r.scene.Create("Move", &r.rigObject);
    auto& hub = move.AddComponent<InputHubController>();
    move.AddComponent<InputPostprocessController>().AvatarInputName = "Move";
    auto& keys = r.Source<MechanicalDirection2DController>(move, "Keyboard");
    keys.HorizontalNegativeName = "A";
    keys.HorizontalPositiveName = "D";
    keys.VerticalNegativeName = "S";
    keys.VerticalPositiveName = "W";
    eng::SceneObject& stick = r.scene.Create("Touchscreen", &move);
    // Anchors from (0, 0) to (0.5, 1) make the left half of the screen the joystick's zone.
    stick.AddComponent<eng::RectTransform>().setAnchors({0, 0}, {0.5f, 1});
    auto& joy = stick.AddComponent<TouchscreenJoystickController>();
    hub.Keyboard = &keys;
    hub.Touchscreen = &joy;

    r.input.KeyDown("W");
    r.scene.Step();
    EXPECT_EQ(r.avatar.inputs().Find("Move")->Direction, eng::Vec2(0, 1));
    // The touch needs a step of its own before it moves, so that the joystick samples (100, 100)
    // as the start point.
    r.input.TouchDown(1, {100, 100});
    r.scene.Step();
    r.input.TouchMove(1, {100, 50});
    r.scene.Step();
    EXPECT_EQ(hub.inputMode(), Mode::Touchscreen);
    // 50 pixels down gives -0.5. The limit only shortens vectors longer than 1, so this one is not
    // stretched to full length. W is still held, but the finger was used later.
    EXPECT_EQ(r.avatar.inputs().Find("Move")->Direction, eng::Vec2(0, -0.5f));
}

TEST(InputTransfer, SendsSharedInputsEveryFrameAndClearsThemWhenThePartnerGoes) {
    InputRig s;
    auto& hero = s.Avatar(
        "Hero", {{"Move", InputType::Direction}, {"Fire", InputType::Button}, {"Use", InputType::Button}});
    auto& cart = s.Avatar("Cart", {{"Use", InputType::Button}, {"Move", InputType::Direction}});
    auto& transfer = hero.object().AddComponent<InputTransferController>();
    EXPECT_FALSE(transfer.enabled());

    // Setting a partner enables the component and works out the inputs both avatars have. Fire is
    // left out because the cart lacks it.
    transfer.setOtherAvatar(&cart);
    EXPECT_TRUE(transfer.enabled());
    EXPECT_EQ(transfer.ConnectedInputs, (std::vector<std::string>{"Move", "Use"}));  // the hero's order
    // This vector is slightly longer than 1 and must arrive as it is: the transfer copies and does
    // not limit.
    hero.inputs().Find("Move")->Direction = {0.3f, 1};
    hero.inputs().Find("Use")->setIsPressed(true);
    s.scene.Step();
    EXPECT_EQ(cart.inputs().Find("Move")->Direction, eng::Vec2(0.3f, 1));
    EXPECT_TRUE(cart.inputs().Find("Use")->isPressed());

    int releases = 0;
    // Attached after the press was forwarded, so the count covers the release that disconnecting
    // causes.
    cart.inputs().Find("Use")->OnRelease.Add([&] { ++releases; });
    // Clearing happens inside the call, without a step. Otherwise the cart would keep moving with
    // the last values it was sent.
    transfer.setOtherAvatar(nullptr);
    EXPECT_FALSE(transfer.enabled());
    EXPECT_EQ(cart.inputs().Find("Move")->Direction, eng::Vec2(0, 0));
    EXPECT_FALSE(cart.inputs().Find("Use")->isPressed());
    EXPECT_EQ(releases, 1);

    transfer.setOtherAvatar(&hero);  // its own avatar: nothing to forward
    EXPECT_FALSE(transfer.enabled());
}

TEST(InputTransfer, APartnerDestroyedWhileConnectedCountsAsUnset) {
    InputRig s;
    auto& seat = s.Avatar("Seat", {{"Move", InputType::Direction}});
    auto& driver = s.Avatar("Driver", {{"Move", InputType::Direction}});
    auto& transfer = seat.object().AddComponent<InputTransferController>();
    // Receive reverses the flow: the partner's values are written into the avatar that carries the
    // component, here from driver to seat.
    transfer.mode = InputTransferController::TransferMode::Receive;
    transfer.setOtherAvatar(&driver);
    driver.inputs().Find("Move")->Direction = {1, 0};
    s.scene.Step();
    EXPECT_EQ(seat.inputs().Find("Move")->Direction, eng::Vec2(1, 0));

    // Nobody calls setOtherAvatar(nullptr) here. The controller has to notice the lost partner
    // while stepping, clear what it had received and switch itself off.
    s.scene.engine().Destroy(&driver.object());
    s.scene.Step(2);
    EXPECT_FALSE(transfer.enabled());
    EXPECT_EQ(transfer.otherAvatar(), nullptr);
    EXPECT_EQ(seat.inputs().Find("Move")->Direction, eng::Vec2(0, 0));
}

// The configuration tree Player1/Move/Keyboard holds a direction template, and Player1/Look/Mouse an
// axis template that cannot serve a direction source.
struct Configured : Rig {
    // Templates are found by object names along the path player, input, device, so the names in
    // this tree are part of the test.
    eng::SceneObject& tree = scene.Create("InputConfig");
    ManagerInputController& manager = tree.AddComponent<ManagerInputController>();
    MechanicalDirection2DController* keyTemplate = nullptr;

    Configured() {
        // Selects the branch: index 1 leads to the object named Player1.
        camera.PlayerIndex = 1;
        eng::SceneObject& player = scene.Create("Player1", &tree);
        eng::SceneObject& move = scene.Create("Move", &player);
        keyTemplate = &Source<MechanicalDirection2DController>(move, "Keyboard");
        keyTemplate->HorizontalNegativeName = "A";
        keyTemplate->HorizontalPositiveName = "D";
        keyTemplate->VerticalNegativeName = "S";
        keyTemplate->VerticalPositiveName = "W";
        keyTemplate->VerticalSensitivity = 0.5f;
        keyTemplate->DeviceIndex = 3;
        eng::SceneObject& look = scene.Create("Look", &player);
        Source<MechanicalAxisController>(look, "Mouse").PositiveName = "Mouse X";
    }
};

TEST(InputConfiguration, SourcesTakeTheirTemplatesSettingsAndSharedRecordThroughTheRegistry) {
    // Settings are copied through the type registry, so the classes have to be registered before
    // the sources are set up.
    eng::TypeRegistry::Global().Add<MechanicalDirection2DController>();
    eng::TypeRegistry::Global().Add<MechanicalAxisController>();
    Configured c;
    eng::SceneObject& inputs = c.scene.Create("Inputs", &c.rigObject);
    inputs.AddComponent<InputConfigurationController>();
    eng::SceneObject& move = c.scene.Create("Move", &inputs);
    auto& keys = c.Source<MechanicalDirection2DController>(move, "Keyboard");
    auto& pad = c.Source<MechanicalDirection2DController>(move, "Gamepad");
    pad.object().SetActive(false);  // hidden sources are set up too
    // The touchscreen source has no template either, yet the expected log has no line for it.
    c.Source<TouchscreenJoystickController>(move, "Touchscreen");
    eng::SceneObject& look = c.scene.Create("Look", &inputs);
    c.Source<MechanicalDirection2DController>(look, "Mouse");
    c.scene.Step();

    EXPECT_EQ(keys.HorizontalPositiveName, "D");
    EXPECT_EQ(keys.VerticalPositiveName, "W");
    EXPECT_FLOAT_EQ(keys.VerticalSensitivity, 0.5f);
    EXPECT_EQ(keys.DeviceIndex, 3);
    // Compares identity, not content: after setup the source writes straight into the template's
    // record.
    EXPECT_EQ(keys.VirtualInput, c.keyTemplate->VirtualInput);  // the template's record, shared
    c.input.KeyDown("W");
    c.scene.Step();
    // No hub is assigned here, so the source is run by hand. W gives 1, and the copied sensitivity
    // of 0.5 turns it into 0.5.
    keys.Process();
    EXPECT_EQ(c.keyTemplate->VirtualInput->Direction, eng::Vec2(0, 0.5f));

    // The gamepad line also shows that the inactive source was visited. Look/Mouse appears in both
    // logs, since a template of the wrong class is reported and then counts as not found.
    EXPECT_EQ(c.scene.log().lines(eng::LogLevel::Info),
              (std::vector<std::string>{
                  "Input config not found! playerIndex = 1 input name = Move device name = Gamepad",
                  "Input config not found! playerIndex = 1 input name = Look device name = Mouse"}));
    EXPECT_EQ(c.scene.log().lines(eng::LogLevel::Warning),
              (std::vector<std::string>{"Input config Player1/Look/Mouse is a MechanicalAxisController; "
                                        "MechanicalDirection2DController needs one of its own class"}));
}

TEST(InputConfiguration, ApplyFindsNothingOutsideThePathOfPlayerInputAndDevice) {
    eng::TypeRegistry::Global().Add<MechanicalDirection2DController>();
    Configured c;
    auto& target = c.scene.Spawn<MechanicalDirection2DController>("Keyboard");
    // Three calls with one wrong part each: the player, the input, then the device. A failed
    // lookup must leave the target's names untouched.
    EXPECT_FALSE(c.manager.ApplyInputConfiguration(&target, 0, "Move", "Keyboard"));
    EXPECT_FALSE(c.manager.ApplyInputConfiguration(&target, 1, "Jump", "Keyboard"));
    EXPECT_FALSE(c.manager.ApplyInputConfiguration(&target, 1, "Move", "Gamepad"));
    EXPECT_EQ(target.HorizontalPositiveName, "");
    EXPECT_TRUE(c.manager.ApplyInputConfiguration(&target, 1, "Move", "Keyboard"));
    EXPECT_EQ(target.HorizontalPositiveName, "D");
    // Instance is static, so it has to point at this fixture's manager and not at one from an
    // earlier test.
    EXPECT_EQ(ManagerInputController::Instance.get(), &c.manager);
}

}  // namespace
}  // namespace avatar_test
