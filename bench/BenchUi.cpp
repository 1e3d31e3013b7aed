// UI benchmarks: pointer presses over a crowded canvas, and re-laying a canvas after a resize.
#include <cstdio>
#include <vector>

#include "bench/BenchUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

// A canvas holding `panels` panels of 10 images each (a HUD far busier than the game's).
Canvas& BuildCanvas(Engine& engine, int panels) {
    // The engine owns the canvas, so the returned reference is good only as long as the engine
    // lives.
    Canvas& canvas = engine.CreateObject("Canvas").AddComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas.Refresh();
    for (int p = 0; p < panels; ++p) {
        SceneObject& panel = engine.CreateObject("Panel", &canvas.transform());
        auto& prt = panel.AddComponent<RectTransform>();
        // Panels fill a 10 by 10 grid of cells: p = 37 spans 0.7 to 0.8 across and 0.3 to 0.4
        // along the other axis. From p = 100 on, panels would stack on earlier ones.
        prt.setAnchors({(p % 10) / 10.0f, (p / 10 % 10) / 10.0f},
                       {(p % 10 + 1) / 10.0f, (p / 10 % 10 + 1) / 10.0f});
        prt.setSizeDelta({0, 0});
        panel.AddComponent<Image>();
        for (int i = 0; i < 10; ++i) {
            SceneObject& o = engine.CreateObject("Icon", &panel.transform());
            auto& rt = o.AddComponent<RectTransform>();
            rt.setAnchors({i / 10.0f, 0}, {(i + 1) / 10.0f, 1});
            rt.setSizeDelta({-2, -2});
            o.AddComponent<Image>();
            o.AddComponent<Button>();
        }
    }
    return canvas;
}

void BenchPress(int panels) {
    Engine engine;
    Screen::SetSize(1280, 720);
    UiSystem& ui = engine.AddSystem<UiSystem>();
    BuildCanvas(engine, panels);
    int k = 0;
    // The counter runs on through all 5 trials of 200 calls, so presses keep landing on new
    // points: k = 35 gives (15, 415). With 10 panels only one row of cells is filled, so most
    // presses miss them.
    double ns = bench::BestNanos(5, 200, [&] {
        Vec2 p{static_cast<float>(37 * k % 1280), static_cast<float>(53 * k % 720)};
        ++k;
        ui.PointerDown(0, p);
        ui.PointerUp(0, p);
    });
    // Each panel counts 11 graphics: its own image and 10 icons.
    std::printf("ui_press graphics=%d us_per_press_and_release=%.1f\n", panels * 11, ns / 1000.0);
}

void BenchRelayout(int panels) {
    Engine engine;
    Screen::SetSize(1280, 720);
    Canvas& canvas = BuildCanvas(engine, panels);
    int k = 0;
    double ns = bench::BestNanos(5, 20, [&] {
        // Starts with 1920x1080 because the canvas was built at 1280x720; alternating makes every
        // call a real change of size.
        Screen::SetSize(k % 2 ? 1280 : 1920, k % 2 ? 720 : 1080);
        ++k;
        canvas.Refresh();
    });
    std::printf("ui_relayout rects=%d us_per_resize=%.1f\n", panels * 11, ns / 1000.0);
}

}  // namespace

int main() {
    // Discards log messages, so that they neither mix with the result lines nor add output time to
    // the measurements.
    Log::SetSink([](LogLevel, std::string_view) {});
    BenchPress(10);
    BenchPress(100);
    BenchRelayout(100);
    return 0;
}
