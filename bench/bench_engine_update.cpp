// One engine frame (input, actions, per-frame steps, timers; no drawing) of a scene of N sprites,
// each running a repeat-forever sequence, as the busiest screens do. The frame cost should grow
// linearly with the number of running actions; 1,000 sprites should stay well under 0.5 ms.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/headless/headless.h"

namespace {

std::filesystem::path benchDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("gf_bench_update_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        eng::Pixels px;
        px.width = px.height = 32;
        px.rgba.assign(32 * 32 * 4, 255);
        std::string error;
        eng::writePng(px, (d / "dot.png").string(), error);
        return d;
    }();
    return dir;
}

// A headless game that only updates: no renderer, no drawing.
eng::headless::Runtime undrawnRuntime() {
    eng::headless::Options options;
    options.writableDir = benchDir();
    options.assetRoots = {benchDir()};
    options.softwareRenderer = false;
    eng::headless::Runtime rt = eng::headless::makeRuntime(std::move(options));
    rt.director->setDrawingEnabled(false);
    return rt;
}

// Touch dispatch alone: a scene of N sprites with no actions, and one touch moved every frame.
// Registered first, so its sprites come from a fresh heap rather than one the 100,000-sprite
// update runs left scattered.
// Second arg 0: only the scene listens, so what grows with N is what dispatch walks beyond its
// listeners (nothing, once the listener order is kept); 1: every sprite listens, so each event
// reaches N listeners.
void BM_TouchDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool everySprite = state.range(1) != 0;
    eng::headless::Runtime rt = undrawnRuntime();
    long seen = 0;
    eng::TouchListener listener;
    listener.moved = [&seen](const eng::Touches& t) { seen += static_cast<long>(t.size()); };
    auto scene = eng::Scene::create();
    for (int i = 0; i < count; ++i) {
        auto* s = scene->addChild(eng::Sprite::create("dot.png"));
        s->setPosition(static_cast<float>(i % 1000), static_cast<float>(i / 1000));
        if (everySprite) s->setTouchListener(listener);
    }
    scene->setTouchListener(listener);
    rt.director->runWithScene(std::move(scene));
    rt.director->queueTouches(eng::TouchPhase::Began, {eng::Touch{1, {5, 5}, {}, {}}});
    rt.frames(2);
    float x = 5;
    long events = 0;
    for (auto _ : state) {
        x = x > 1000 ? 5 : x + 1;
        rt.director->queueTouches(eng::TouchPhase::Moved, {eng::Touch{1, {x, 5}, {}, {}}});
        rt.director->frame(eng::headless::kFrameDt);
        ++events;
    }
    const long listeners = everySprite ? count + 1 : 1;
    if (seen != events * listeners) state.SkipWithError("a listener missed an event");
    state.SetLabel(everySprite ? "every sprite listens" : "the scene listens");
    state.counters["listeners"] = static_cast<double>(listeners);
}
BENCHMARK(BM_TouchDispatch)
    ->ArgsProduct({{100, 1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A scene of `count` sprites, each running a repeat-forever sequence. With `busy`, the screen
// also has a touch listener and every tenth sprite keeps a one-shot timer armed, so the frame's
// input and timer steps have work too.
std::unique_ptr<eng::Scene> buildScene(int count, bool busy, int& touchesSeen) {
    auto scene = eng::Scene::create();
    for (int i = 0; i < count; ++i) {
        auto* s = scene->addChild(eng::Sprite::create("dot.png"));
        s->setPosition(static_cast<float>(i % 1000), static_cast<float>(i / 1000));
        // Staggered lengths so members end on different frames, as on a real screen.
        const double d = 0.2 + 0.01 * (i % 17);
        s->runAction(eng::act::repeatForever(eng::act::seq(
            eng::act::moveBy(d, {10, 5}), eng::act::scaleTo(d, 1.5f), eng::act::rotateBy(d, 90),
            eng::act::moveBy(d, {-10, -5}), eng::act::scaleTo(d, 1.0f))));
        if (busy && i % 10 == 0) {
            // Re-armed from its own callback: the timer is no longer pending once it fires.
            auto rearm = std::make_shared<std::function<void()>>();
            *rearm = [s, rearm] { s->scheduleOnce("blink", 0.25, [rearm] { (*rearm)(); }); };
            (*rearm)();
        }
    }
    if (busy) {
        eng::TouchListener listener;
        listener.moved = [&touchesSeen](const eng::Touches& t) { touchesSeen += int(t.size()); };
        scene->setTouchListener(listener);
    }
    return scene;
}

void runFrames(benchmark::State& state, bool busy) {
    const int count = static_cast<int>(state.range(0));
    eng::headless::Runtime rt = undrawnRuntime();
    int touchesSeen = 0;
    rt.director->runWithScene(buildScene(count, busy, touchesSeen));
    if (busy) rt.director->queueTouches(eng::TouchPhase::Began, {eng::Touch{1, {5, 5}, {}, {}}});
    rt.frames(2);  // start every action before measuring
    float x = 5;
    for (auto _ : state) {
        if (busy) {
            x = x > 1000 ? 5 : x + 1;
            rt.director->queueTouches(eng::TouchPhase::Moved, {eng::Touch{1, {x, 5}, {}, {}}});
        }
        rt.director->frame(eng::headless::kFrameDt);
    }
    if (busy && touchesSeen == 0) state.SkipWithError("the touch listener never ran");
    state.SetComplexityN(count);
    state.counters["actions"] = count;
}

void BM_EngineUpdate(benchmark::State& state) {
    runFrames(state, false);
}
void BM_EngineUpdateWithInputAndTimers(benchmark::State& state) {
    runFrames(state, true);
}

BENCHMARK(BM_EngineUpdate)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_EngineUpdateWithInputAndTimers)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
