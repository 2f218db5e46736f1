// Every screen the game registers, one row each: its build with a cold texture cache (every
// picture decoded again, as in a window, where a scene left lets go of the pictures only it used)
// and a warm one, and one frame a few seconds after it opened (panels in, its idle loops running):
// the update plus building the draw list a window hands to its renderer (the rasterising is the
// renderer's and not counted here).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/screen_registry.h"
#include "automation/driver.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/texture.h"
#include "main/game_hooks.h"
#include "screen_bench_util.h"

namespace {

constexpr double kFrameDt = 1.0 / 60;
// How long a screen runs before its frames are timed: long enough for every entrance (panels,
// characters sliding in) to have ended.
constexpr double kSettleSeconds = 3;
// Timed frames before the screen is opened again, so a screen that moves on by itself (the
// loading screen counts down six seconds) is still the one measured.
constexpr int kFramesPerOpening = 120;

int runningActions(const eng::Node& node) {
    int n = node.numberOfRunningActions();
    for (const eng::Node* child : node.children()) n += runningActions(*child);
    return n;
}

void buildScreen(benchmark::State& state, const std::string& screenClass, bool cold) {
    automation::Driver d(gameHooks(), benchOptions());
    const app::ScreenRegistry& registry = app::ScreenRegistry::instance();
    eng::TextureCache& cache = d.director().textures();
    if (registry.create(screenClass) == nullptr) {  // also fills the cache for the warm rows
        state.SkipWithError("the screen did not build");
        return;
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            cache.removeAll();
            state.ResumeTiming();
        }
        auto scene = registry.create(screenClass);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        app::resetGameState();
        state.ResumeTiming();
    }
    state.counters["textures"] = static_cast<double>(cache.size());
}

void openAndSettle(automation::Driver& d, const std::string& screenClass) {
    app::resetGameState();
    d.start(screenClass);
    d.wait(kSettleSeconds);
}

void screenFrame(benchmark::State& state, const std::string& screenClass) {
    automation::Driver d(gameHooks(), benchOptions());
    d.launch();
    openAndSettle(d, screenClass);
    int frame = 0;
    size_t commands = 0;
    for (auto _ : state) {
        if (++frame > kFramesPerOpening) {
            state.PauseTiming();
            openAndSettle(d, screenClass);
            frame = 1;
            state.ResumeTiming();
        }
        d.director().frame(kFrameDt);
        const eng::DrawList list = d.director().buildDrawList();
        commands = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    if (d.screen() != screenClass) state.SkipWithError(("moved on to " + d.screen()).c_str());
    state.counters["draw_commands"] = static_cast<double>(commands);
    state.counters["running_actions"] = runningActions(*d.director().runningScene());
}

void registerEveryScreen() {
    registerAllScreens();
    for (const std::string& cls : app::ScreenRegistry::instance().names()) {
        benchmark::RegisterBenchmark(("BM_ScreenBuild/" + cls + "/cold").c_str(), buildScreen, cls,
                                     true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("BM_ScreenBuild/" + cls + "/warm").c_str(), buildScreen, cls,
                                     false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ScreenFrame/" + cls).c_str(), screenFrame, cls)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(kFramesPerOpening * 5);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerEveryScreen();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
