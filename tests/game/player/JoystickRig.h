// A run scene with the on-screen joystick, for the joystick and teleport panel tests: a main camera at
// the origin looking along +z, a player facing +z that counts its stops, the run manager pointing at
// it, and an 800 x 600 overlay canvas holding a full-screen teleport panel with the joystick above
// it (a base circle of 200 units at (150, 150) units from the bottom-left corner, a knob of 80 in
// its centre, a direction arrow). Pointer events are injected straight into the UI system.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Quat.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/player/JoystickController.h"
#include "game/player/PlayerController.h"
#include "game/player/UI_JoystickTeleportPanel.h"
#include "game/run/LevelManager.h"
#include "tests/engine/ui/UiTestUtil.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace joystick_test {

// The player with its stops counted. FaceTarget does what the controller's Movement does to the
// body, so a test can follow the facing over several drag steps.
class CountingPlayer : public PlayerController {
public:
    int stops = 0;
    void Stop() override { ++stops; }
    void FaceTarget() { transform().setRotation(eng::Quat::LookRotation(targetForward, eng::Vec3::up())); }
    // Faces `yaw` degrees from +z toward +x.
    void FaceYaw(float yaw) { transform().setRotation(eng::Quat::AngleAxis(yaw, eng::Vec3::up())); }
};

struct RigOptions {
    float canvasScale = 1.0f;
    bool runManager = true;
};

class JoystickRig {
public:
    static constexpr int kFinger = 1;

    explicit JoystickRig(RigOptions options = {}) : scale_(options.canvasScale) {
        ui.dragThreshold = 10.0f;

        auto& cam = scene.Spawn<eng::Camera>("Camera");
        cam.isMainCamera = true;

        player = &scene.Spawn<CountingPlayer>("Player");
        if (options.runManager) {
            auto& run = scene.Spawn<LevelManager>("Run");
            run.player = player;
        }

        auto& canvas = scene.Create("Canvas").AddComponent<eng::Canvas>();
        canvas.constantScaleFactor = options.canvasScale;

        eng::RectTransform& panelRect = Rect("Panel", canvas.object(), {0, 0}, {0, 0}, {800, 600});
        panelRect.setAnchors({0, 0}, {1, 1});
        panelRect.setSizeDelta({0, 0});
        panelRect.object().AddComponent<eng::Image>();
        panel = &panelRect.object().AddComponent<UI_JoystickTeleportPanel>();

        circle = &Rect("Circle", canvas.object(), {0, 0}, {150, 150}, {200, 200});
        circle->object().AddComponent<eng::Image>();
        knob = &Rect("Knob", circle->object(), {0.5f, 0.5f}, {0, 0}, {80, 80});
        knob->object().AddComponent<eng::Image>();
        auto& button = knob->object().AddComponent<eng::Button>();
        eng::RectTransform& arrowRect = Rect("Arrow", circle->object(), {0.5f, 0.5f}, {0, 0}, {20, 120});
        arrowRect.object().AddComponent<eng::Image>().raycastTarget = false;
        arrow = &arrowRect.object();

        joystick = &knob->object().AddComponent<JoystickController>();
        joystick->button_Joystick = &button;
        joystick->rect_Joystick = knob;
        joystick->rect_JoystickCircle = circle;
        joystick->imageLook = arrow;

        panel->Joystick = &circle->object();
        panel->joystickController = joystick;

        scene.Step();  // first frames: the run manager, then the joystick
    }

    // A point `units` canvas units from the screen's bottom-left corner, in screen pixels.
    eng::Vec2 Px(eng::Vec2 units) const { return units * scale_; }
    eng::Vec2 KnobCentre() const { return Screen2(knob->transform().position()); }
    eng::Vec2 CircleCentre() const { return Screen2(circle->transform().position()); }
    static eng::Vec2 Screen2(const eng::Vec3& p) { return {p.x, p.y}; }

    void Press(eng::Vec2 at) { ui.PointerDown(kFinger, at); }
    void Move(eng::Vec2 to) { ui.PointerMove(kFinger, to); }
    void Release(eng::Vec2 at) { ui.PointerUp(kFinger, at); }

    // Declared first: the data folder and screen size outlive the scene.
    eng::test::TempDataFolder data{"joystick"};  // the run manager saves the record when it goes
    eng::test::ScreenSize screen{800, 600};
    eng::test::TestScene scene;
    eng::Input& input = scene.engine().AddSystem<eng::Input>();
    eng::UiSystem& ui = scene.engine().AddSystem<eng::UiSystem>();

    CountingPlayer* player = nullptr;
    UI_JoystickTeleportPanel* panel = nullptr;
    JoystickController* joystick = nullptr;
    eng::RectTransform* circle = nullptr;
    eng::RectTransform* knob = nullptr;
    eng::SceneObject* arrow = nullptr;

private:
    // A rectangle with both anchors at `anchor` of its parent and its pivot in its centre.
    eng::RectTransform& Rect(std::string name, eng::SceneObject& parent, eng::Vec2 anchor, eng::Vec2 pos,
                             eng::Vec2 size) {
        auto& rt = scene.Create(std::move(name), &parent).AddComponent<eng::RectTransform>();
        rt.setAnchors(anchor, anchor);
        rt.setPivot({0.5f, 0.5f});
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(pos);
        return rt;
    }

    float scale_;
};

}  // namespace joystick_test
