// Peak memory in a real window: the game's own share of peak RSS over the whole eleven-activity
// play-through (every bundled script on a fresh game, one after another in one window, as
// `glimmerfete --script ...` plays them, but unpaced), against a bare SDL window on the same
// renderer that only clears and presents. Each runs in a child process of its own, both at the
// same time, and the kernel's peak RSS of each child (wait4) is the figure. Goal: the game's
// share at most 40 MB. Run under `xvfb-run -a`.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

#include "automation/driver.h"
#include "automation/script.h"
#include "automation/script_runner.h"
#include "engine/sdl/window.h"
#include "main/game_hooks.h"
#include "main/run_window_session.h"
#include "window_bench_util.h"

namespace {

constexpr double kKiB = 1024;

// The eleven activities in one window, unpaced; 0 when every script passed.
int playEveryActivityInAWindow() {
    const std::vector<std::filesystem::path> files = automation::playScriptsIn(GF_SCRIPT_DIR);
    if (files.empty()) return 3;
    // A display without a sound card (Xvfb) would leave the mixer closed and every sound
    // undecoded; SDL's silent driver opens it, so the sounds count as on a child's tablet.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    run::WindowSession session(1024, 768, false, /*paced=*/false);
    for (const auto& file : files) {
        automation::DriverOptions o;
        o.assetRoots = {GF_ASSET_DIR};
        session.attach(o);
        automation::Driver d(gameHooks(), o);
        d.launch();
        std::ostringstream out;
        const automation::RunResult r = automation::runScript(d, automation::loadScript(file), out);
        if (r.error || r.failed) {
            std::cerr << file.filename().string() << " did not play:\n" << out.str();
            return 1;
        }
    }
    return 0;
}

// The yardstick: the window and renderer the game makes (eng::sdl::Window, with the same options
// as the unpaced session), cleared and presented as many times as a short activity has frames,
// with no picture of the game in it.
int bareWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 2;
    {
        eng::sdl::WindowOptions o;
        o.vsync = false;
        eng::sdl::Window window(o);
        for (int frame = 0; frame < 1200; ++frame) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            SDL_SetRenderDrawColor(window.sdlRenderer(), 0, 0, 0, 255);
            SDL_RenderClear(window.sdlRenderer());
            SDL_RenderPresent(window.sdlRenderer());
        }
    }
    SDL_Quit();
    return 0;
}

struct Child {
    pid_t pid = -1;
    long peakKiB = 0;
    int exitCode = -1;
};

// Forks before this process has touched SDL, so each child starts from the same small process.
Child start(const std::function<int()>& body) {
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        int code = 4;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::cerr << "bench_window_memory: " << e.what() << '\n';
        }
        std::cout.flush();
        std::cerr.flush();
        _exit(code);
    }
    return c;
}

void finish(Child& c) {
    if (c.pid <= 0) return;
    int status = 0;
    rusage usage{};
    if (wait4(c.pid, &status, 0, &usage) != c.pid) return;
    c.peakKiB = usage.ru_maxrss;
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_PeakMemoryEveryActivityInAWindow(benchmark::State& state) {
    if (!hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    Child game, bare;
    for (auto _ : state) {
        game = start(playEveryActivityInAWindow);
        bare = start(bareWindow);
        finish(bare);
        finish(game);
    }
    if (game.exitCode != 0 || bare.exitCode != 0) {
        state.SkipWithError(("a child failed: the game exited " + std::to_string(game.exitCode) +
                             ", the bare window " + std::to_string(bare.exitCode))
                                .c_str());
        return;
    }
    state.counters["game_peak_mb"] = static_cast<double>(game.peakKiB) / kKiB;
    state.counters["bare_window_peak_mb"] = static_cast<double>(bare.peakKiB) / kKiB;
    state.counters["game_share_mb"] = static_cast<double>(game.peakKiB - bare.peakKiB) / kKiB;
}
BENCHMARK(BM_PeakMemoryEveryActivityInAWindow)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
