// A small headless demo of the engine: a ring of spinning markers, a timed sequence that reports
// on them, and a scene reload, stepped at 60 frames per second. It stands in for the game until
// the game program exists.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {

// Turns its object in place at a speed set per marker; at the default 90 degrees a second, a 1/60
// second frame adds 1.5 degrees.
class Spinner : public Component {
public:
    float degreesPerSecond = 90;

protected:
    void OnUpdate() override {
        transform().Rotate(Vec3::up(), degreesPerSecond * Time::deltaTime(), Space::World);
    }
};

class Reporter : public Component {
protected:
    void OnFirstFrame() override { StartSequence(Report()); }

    // The loop has no exit: each co_await hands control back to the engine, and without it the
    // first frame would never end. The count is local, so the Reporter built by the reload starts
    // again at 1.
    Sequence Report() {
        for (int second = 1;; ++second) {
            co_await Wait::Seconds(1.0f);
            auto spinners = Engine::Current().FindAll<Spinner>();
            // front() on an empty list is undefined, so with no spinners the yaw is reported as 0.
            float yaw = spinners.empty() ? 0.0f : spinners.front()->transform().eulerAngles().y;
            Log::Info(Format("[%s] t=%ds frames=%llu spinners=%zu first yaw=%s",
                             Engine::Current().activeScene().name().c_str(), second,
                             static_cast<unsigned long long>(Time::frameCount()), spinners.size(),
                             FormatFixed(yaw, 1).c_str()));
        }
    }
};

void BuildRing(Scene&) {
    Engine& e = Engine::Current();
    SceneObject& center = e.CreateObject("Ring");
    center.AddComponent<Reporter>();
    for (int i = 0; i < 12; ++i) {
        SceneObject& marker = e.CreateObject("Marker" + PadInt(i, 2), &center.transform());
        // Twelve steps of 30 degrees close the circle; marker 3, at 90 degrees, lands at {5, 0, 0}
        // relative to the ring's centre.
        marker.transform().setLocalPosition(Quat::AngleAxis(i * 30.0f, Vec3::up()) * Vec3{0, 0, 5});
        marker.AddComponent<Spinner>().degreesPerSecond = Random::Range(45.0f, 180.0f);
    }
}

void Usage() {
    std::fprintf(stderr, "usage: engine_demo [--seconds N] [--fast]\n");
}

}  // namespace

int main(int argc, char** argv) {
    float seconds = 4.0f;
    bool fast = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fast") == 0) {
            fast = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            // The increment consumes the value, so the message below names the value and not the
            // option. A --seconds with nothing after it fails the test above and is reported as an
            // unknown argument.
            if (!TryParseFloat(argv[++i], seconds) || seconds <= 0) {
                std::fprintf(stderr, "engine_demo: --seconds needs a positive number, got '%s'\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "engine_demo: unknown argument '%s'\n", argv[i]);
            Usage();
            return 2;
        }
    }

    Engine engine;
    engine.RegisterScene("Ring", BuildRing);
    engine.LoadSceneNow("Ring");
    const float dt = 1.0f / 60.0f;
    // Adding 0.5 rounds to the nearest frame, so 4 seconds gives 240 even if the division comes
    // out just under.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    auto next = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        // Half way through, frame 120 of 240, to show the scene being built a second time.
        if (f == frames / 2) {
            Log::Info("reloading the scene");
            engine.LoadScene("Ring");
        }
        engine.Frame(dt);
        if (!fast) {
            // The deadline advances from the previous deadline, not from the current time, so a
            // late frame is caught up by shorter sleeps and delays don't add up. The engine still
            // gets the same dt, with or without --fast.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    Log::Info("done");
    return 0;
}
