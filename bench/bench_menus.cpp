// The menus' costs: building each screen with a cold and a warm texture cache, the main menu's
// frame with all its idle actions running, and a photo capture from the tap to the file on disk
// with the longest frame seen while the picture was being written.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_state.h"
#include "app/particle_layer.h"
#include "app/photo_capture.h"
#include "engine/core/director.h"
#include "engine/headless/headless.h"
#include "menus/exit_popup.h"
#include "menus/hint.h"
#include "menus/level_screen.h"
#include "menus/loading_screen.h"
#include "menus/main_screen.h"
#include "menus/setting_penal.h"

namespace {

namespace fs = std::filesystem;

fs::path benchDir() {
    static const fs::path dir = [] {
        auto d = fs::temp_directory_path() / ("gf_bench_menus_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

eng::headless::Runtime makeRuntime() {
    eng::headless::Options options;
    options.writableDir = benchDir();
    options.assetRoots = {GF_ASSET_DIR};
    eng::headless::Runtime rt = eng::headless::makeRuntime(std::move(options));
    rt.director->view()->setDesignResolution(eng::kDesignSize, eng::ResolutionPolicy::ExactFit);
    return rt;
}

struct Build {
    const char* name;
    std::function<std::unique_ptr<eng::Node>()> make;
};

const Build kBuilds[] = {
    {"MainScreen", [] { return MainScreen::create(); }},
    {"LevelScreen", [] { return LevelScreen::create(); }},
    {"LoadingScreen", [] { return LoadingScreen::create(); }},
    {"ExitPopoupView", [] { return ExitPopoupView::create(); }},
    {"setting_penal", [] { return setting_penal::create(); }},
    {"Hint", [] { return Hint::create(); }},
    {"Particle", [] { return Particle::create(); }},
};

// Arg 0: which screen; arg 1: 1 for a cold cache (every image decoded again), 0 for warm.
void BM_BuildScreen(benchmark::State& state) {
    const Build& build = kBuilds[state.range(0)];
    const bool cold = state.range(1) != 0;
    eng::headless::Runtime rt = makeRuntime();
    eng::TextureCache& cache = rt.director->textures();
    build.make();  // warms the cache
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            cache.removeAll();
            state.ResumeTiming();
        }
        auto screen = build.make();
        benchmark::DoNotOptimize(screen.get());
        state.PauseTiming();
        screen.reset();
        app::resetGameState();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(build.name) + (cold ? " cold" : " warm"));
    state.counters["textures"] = static_cast<double>(cache.size());
}
BENCHMARK(BM_BuildScreen)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// The main menu three seconds in: characters in place, buttons grown, every idle loop running.
// Arg: 0 update only, 1 update and draw (software renderer).
void BM_MainMenuFrame(benchmark::State& state) {
    eng::headless::Runtime rt = makeRuntime();
    rt.director->runWithScene(MainScreen::scene());
    rt.frames(180);
    rt.director->setDrawingEnabled(state.range(0) != 0);
    for (auto _ : state) rt.director->frame(eng::headless::kFrameDt);
    state.SetLabel(state.range(0) ? "update+draw" : "update");
    // Shows the idle loops really are running while measured.
    int running = 0;
    for (eng::Node* n : rt.director->runningScene()->children().front()->children())
        running += n->numberOfRunningActions();
    state.counters["running_actions"] = running;
}
BENCHMARK(BM_MainMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A capture as the camera button makes it: from the call to the callback (file whole on disk,
// message shown), with frames drawn and not waiting for the encoder, as in a window. The
// longest frame shows whether the encode stalls the game.
void BM_CaptureTapToFile(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    eng::headless::Runtime rt = makeRuntime();
    rt.director->runWithScene(MainScreen::scene());
    rt.frames(120);
    rt.director->setDrawingEnabled(true);
    rt.director->setWaitForCaptures(false);
    auto* menu = dynamic_cast<MainScreen*>(rt.director->runningScene()->children().front());
    double longestMs = 0;
    long frames = 0;
    for (auto _ : state) {
        const size_t before = rt.platform->messages.size();
        app::capturePhoto(*menu, {menu->playButton, menu->moreAppsButton, menu->videoButton});
        while (rt.platform->messages.size() == before) {
            const auto t0 = Clock::now();
            rt.director->frame(eng::headless::kFrameDt);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            longestMs = std::max(longestMs, ms);
            ++frames;
            if (frames > 100000) {
                state.SkipWithError("the capture never completed");
                return;
            }
        }
    }
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["frames_per_capture"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CaptureTapToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the same menu with no capture in flight, for comparison with the longest one above.
void BM_MainMenuFrameDrawnNoCapture(benchmark::State& state) {
    eng::headless::Runtime rt = makeRuntime();
    rt.director->runWithScene(MainScreen::scene());
    rt.frames(120);
    rt.director->setDrawingEnabled(true);
    for (auto _ : state) rt.director->frame(eng::headless::kFrameDt);
}
BENCHMARK(BM_MainMenuFrameDrawnNoCapture)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(benchDir(), ec);
    return 0;
}
