// Joystick benchmarks: a drag step of the on-screen joystick, on its own and routed through the UI,
// and a frame while a drag is held. Each line gives the time and the heap allocations per step
// (counted by the global operator new below); a drag step should allocate nothing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"
#include "bench/BenchUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/player/JoystickController.h"
#include "game/player/PlayerController.h"

using namespace eng;

namespace {

struct JoystickScene {
    Engine engine;
    HeadlessDriver driver{engine, 1.0f / 60.0f};
    Input& input = engine.AddSystem<Input>();
    UiSystem& ui = engine.AddSystem<UiSystem>();
    PlayerController* player = nullptr;
    JoystickController* joystick = nullptr;

    JoystickScene() {
        Screen::SetSize(1280, 720);
        engine.CreateObject("Camera").AddComponent<Camera>().isMainCamera = true;
        player = &engine.CreateObject("Player").AddComponent<PlayerController>();
        Canvas& canvas = engine.CreateObject("Canvas").AddComponent<Canvas>();
        RectTransform& circle = Rect(canvas.transform(), {0, 0}, {200, 200}, {200, 200});
        circle.object().AddComponent<Image>();
        RectTransform& knob = Rect(circle.transform(), {0.5f, 0.5f}, {0, 0}, {80, 80});
        knob.object().AddComponent<Image>();
        RectTransform& arrow = Rect(circle.transform(), {0.5f, 0.5f}, {0, 0}, {20, 120});
        arrow.object().AddComponent<Image>().raycastTarget = false;
        joystick = &knob.object().AddComponent<JoystickController>();
        joystick->button_Joystick = &knob.object().AddComponent<Button>();
        joystick->rect_Joystick = &knob;
        joystick->rect_JoystickCircle = &circle;
        joystick->imageLook = &arrow.object();
        driver.Step();
        joystick->player = player;  // no run manager here to hand it over
    }

    RectTransform& Rect(Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        auto& rt = engine.CreateObject("Rect", &parent).AddComponent<RectTransform>();
        rt.setAnchors(anchor, anchor);
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(pos);
        return rt;
    }
};

// The pointer circles the knob's centre, half inside and half outside the base circle.
Vec2 PointerAt(int k) {
    const float a = static_cast<float>(k) * 0.37f;
    const float r = k % 2 ? 60.0f : 300.0f;
    return {200 + r * std::cos(a), 200 + r * std::sin(a)};
}

template <class F>
void Measure(const char* name, int calls, F&& step) {
    int k = 0;
    step(k++);  // warm up: first-use growth of engine tables is not a per-step cost
    const long before = bench::Allocations();
    double ns = bench::BestNanos(5, calls, [&] { step(k++); });
    const double perStep = static_cast<double>(bench::Allocations() - before) / (5.0 * calls);
    std::printf("%s ns_per_step=%.0f allocations_per_step=%.3f\n", name, ns, perStep);
}

}  // namespace

int main() {
    Log::SetSink([](LogLevel, std::string_view) {});

    {
        JoystickScene s;
        s.ui.PointerDown(1, {200, 200});
        s.ui.PointerMove(1, {260, 200});  // the drag begins on the knob
        Measure("joystick_drag_step", 2000, [&](int k) {
            s.input.SetDragPointerPosition(PointerAt(k));
            s.joystick->Drag();
        });
        Measure("joystick_routed_drag_step", 2000, [&](int k) { s.ui.PointerMove(1, PointerAt(k)); });
        Measure("joystick_frame_while_dragging", 200, [&](int k) {
            s.ui.PointerMove(1, PointerAt(k));
            s.driver.Step();
        });
        s.ui.PointerUp(1, {200, 200});
    }
    return 0;
}
