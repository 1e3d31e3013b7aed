// Engine benchmarks: per-frame dispatch, instantiation and timed sequences.
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchUtil.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {

// Both methods do the same addition on the same field, so the ratio between them shows what the
// engine's frame adds around the call.
class Ticker : public Component {
public:
    float total = 0;
    // The same work, called through a plain virtual call for the reference loop.
    virtual void Tick() { total += Time::deltaTime() * 1.0001f; }

protected:
    void OnUpdate() override { total += Time::deltaTime() * 1.0001f; }
};

void BenchDispatch() {
    constexpr int kCount = 10000;
    Engine engine;
    std::vector<Ticker*> tickers;
    tickers.reserve(kCount);
    // These raw pointers stay usable because no object is destroyed before the function ends.
    for (int i = 0; i < kCount; ++i) tickers.push_back(&engine.CreateObject("t").AddComponent<Ticker>());
    for (int i = 0; i < 50; ++i) engine.Frame(1.0f / 60.0f);  // started, idle hooks dropped

    // Alternate the two so that both see the same machine state.
    double bestFrame = 1e300, bestPlain = 1e300;
    // Each side keeps its lowest time over 15 rounds, so a round slowed by other work on the
    // machine drops out. The two minima may come from different rounds.
    for (int round = 0; round < 15; ++round) {
        bestFrame = std::min(bestFrame, bench::BestNanos(1, 200, [&] { engine.Frame(1.0f / 60.0f); }));
        bestPlain = std::min(bestPlain, bench::BestNanos(1, 200, [&] {
                                 for (Ticker* t : tickers) t->Tick();
                             }));
    }
    bench::KeepAlive(tickers[0]->total);
    std::printf("dispatch components=%d ratio_to_plain_loop=%.2f frame_us=%.1f plain_loop_us=%.1f\n", kCount,
                bestFrame / bestPlain, bestFrame / 1000.0, bestPlain / 1000.0);
}

class Part : public Component {
public:
    Handle<SceneObject> link;
    float value = 1;
};

void BenchInstantiate() {
    Engine engine;
    // A body of 12 objects with a component each, the size of a stickman's skeleton.
    ObjectTemplate body("Body");
    SceneObject* prev = &body.root();
    body.root().AddComponent<Part>();
    for (int i = 0; i < 11; ++i) {
        SceneObject& bone = body.CreateObject("Bone", prev);
        // The link must be set before prev moves on, or the bone would point at itself. The 11
        // bones hang in one chain under the root.
        bone.AddComponent<Part>().link = prev;
        prev = &bone;
    }
    constexpr int kCopies = 1000;
    double ns = bench::BestNanos(5, 1, [&] {
        std::vector<SceneObject*> made;
        made.reserve(kCopies);
        for (int i = 0; i < kCopies; ++i) made.push_back(engine.Instantiate(body, Vec3{}, Quat::identity()));
        for (SceneObject* o : made) engine.Destroy(o);
        // This frame is inside the timed call, so work the engine leaves until the next frame
        // counts too. The printed figure covers making and destroying: 20 ms per call is
        // 20,000,000 ns / 1000 copies / 1000 = 20 us per copy.
        engine.Frame(0.0f);
    });
    std::printf("instantiate objects_per_copy=12 copies=%d us_per_copy=%.2f\n", kCopies,
                ns / kCopies / 1000.0);
}

class Waiter : public Component {
public:
    int ticks = 0;
    Sequence Loop() {
        // The loop has no exit, so the number of running sequences stays at one per component.
        for (;;) {
            co_await Wait::Seconds(0.05f);
            ++ticks;
        }
    }

protected:
    void OnFirstFrame() override { StartSequence(Loop()); }
};

void BenchSequences() {
    constexpr int kCount = 10000;
    Engine engine;
    for (int i = 0; i < kCount; ++i) engine.CreateObject("w").AddComponent<Waiter>();
    engine.Frame(1.0f / 60.0f);
    // The waiters start together and wait about three frames each time, so their wake-ups bunch
    // up. A round of 100 frames, about 1.67 game seconds, spans many of them.
    double ns = bench::BestNanos(10, 100, [&] { engine.Frame(1.0f / 60.0f); });
    std::printf("sequences waiting=%d frame_us=%.1f\n", kCount, ns / 1000.0);
}

}  // namespace

int main() {
    Log::SetSink([](LogLevel, std::string_view) {});
    BenchDispatch();
    BenchInstantiate();
    BenchSequences();
    return 0;
}
