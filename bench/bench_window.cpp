// The game's own work per frame on the main menu (input, update, building the draw list: what
// the window does besides rasterising), and the real window under a display: frames a second
// (never more than one a refresh, no busy loop) and CPU use, to set against bench_window_bare.
// Run the window part under `xvfb-run -a`.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "automation/driver.h"
#include "engine/core/director.h"
#include "engine/headless/recording.h"
#include "engine/sdl/desktop_platform.h"
#include "engine/sdl/frame_loop.h"
#include "engine/sdl/input.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/window.h"
#include "host/desktop/desktop_host.h"
#include "main/game_hooks.h"
#include "window_bench_util.h"

namespace {

void BM_MainMenuFrameWork(benchmark::State& state) {
    automation::DriverOptions o;
    o.assetRoots = {GF_ASSET_DIR};
    automation::Driver d(gameHooks(), o);
    d.launch();
    d.wait(2);  // everything slid in; the idle animations go on for ever
    eng::Director& director = d.director();
    eng::sdl::InputTranslator input;
    const eng::Size window{1024, 768};
    // A finger held on the table and moving every frame, so input dispatch is part of the work.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100, e.button.y = 700;
    input.handle(e, director, window);
    int x = 100;
    size_t commands = 0;
    for (auto _ : state) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = x = (x + 7) % 900;
        m.motion.y = 700;
        input.handle(m, director, window);
        director.frame(1.0 / 60);
        const eng::DrawList list = director.buildDrawList();
        commands = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["draw_commands"] = static_cast<double>(commands);
    // The menu really ran: its clock advanced a 60th a frame, its actions with it.
    int actions = 0;
    for (const eng::Node* n : director.runningScene()->children().front()->children())
        actions += n->numberOfRunningActions();
    state.counters["running_actions"] = actions;
    state.counters["game_seconds"] = director.time();
}
BENCHMARK(BM_MainMenuFrameWork)->Unit(benchmark::kMicrosecond);

void BM_GameWindow(benchmark::State& state) {
    if (!hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    char pattern[] = "/tmp/gf-bench-window-XXXXXX";
    const std::filesystem::path data = mkdtemp(pattern);
    double fps = 0, cpu = 0, vsync = 0;
    for (auto _ : state) {
        eng::sdl::Window window({});
        vsync = window.hasVsync() ? 1 : 0;
        automation::GameHooks game = gameHooks();
        auto app = game.makeApp();
        // Arg 1: with SDL_mixer sound, as a person plays; 0: silent, to tell the mixer's share.
        std::unique_ptr<eng::Audio> audio;
        if (state.range(0))
            audio = std::make_unique<eng::sdl::MixerAudio>();
        else
            audio = std::make_unique<eng::headless::RecordingAudio>();
        eng::Services s =
            windowGameServices(window, data, std::move(audio),
                               std::make_unique<eng::sdl::DesktopPlatform>(window.sdlWindow()));
        {
            eng::Director director(std::move(s));
            director.setView(window.makeView());
            app->applicationDidFinishLaunching();
            double until = wallSeconds() + 1;  // warm up: textures uploaded, menu slid in
            eng::sdl::LoopHooks hooks;
            hooks.keepGoing = [&] { return wallSeconds() < until; };
            eng::sdl::runGameLoop(director, window, *app, hooks);
            const uint64_t f0 = director.frameCount();
            const double c0 = processCpuSeconds(), w0 = wallSeconds();
            until = w0 + kMeasureSeconds;
            eng::sdl::runGameLoop(director, window, *app, hooks);
            const double wall = wallSeconds() - w0;
            fps = static_cast<double>(director.frameCount() - f0) / wall;
            cpu = 100 * (processCpuSeconds() - c0) / wall;
        }
    }
    std::filesystem::remove_all(data);
    SDL_Quit();
    state.counters["fps"] = fps;
    state.counters["cpu_percent"] = cpu;
    state.counters["vsync"] = vsync;
}
BENCHMARK(BM_GameWindow)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
