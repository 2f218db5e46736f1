// Cold start in a real window: from starting a new process to the game's first frame presented.
// The benchmark starts this program again as a child (so loading the program and its libraries is
// counted), which opens the window and the game as `glimmerfete` does and writes one byte to a
// pipe right after its first present; the time is the parent's, from before the spawn to that
// byte. The disk cache is warm (the pack was read before). Run under `xvfb-run -a`.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/director.h"
#include "engine/sdl/desktop_platform.h"
#include "engine/sdl/frame_loop.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/window.h"
#include "host/desktop/desktop_host.h"
#include "main/game_hooks.h"
#include "window_bench_util.h"

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--first-present-child";

// The child: the game's start as the program's window run makes it, up to the first present.
int firstPresentChild(int reportFd) {
    char pattern[] = "/tmp/gf-bench-start-XXXXXX";
    if (!mkdtemp(pattern)) return 3;
    const std::filesystem::path data = pattern;
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 2;
    int code = 0;
    {
        eng::sdl::Window window({});
        automation::GameHooks game = gameHooks();
        eng::Services s =
            windowGameServices(window, data, std::make_unique<eng::sdl::MixerAudio>(),
                               std::make_unique<eng::sdl::DesktopPlatform>(window.sdlWindow()));
        std::unique_ptr<eng::AppDelegate> app = game.makeApp();
        eng::Director director(std::move(s));
        director.setView(window.makeView());
        if (!app->applicationDidFinishLaunching()) {
            code = 1;
        } else {
            // Asked before each frame: the second time, the first frame has been presented.
            int asked = 0;
            eng::sdl::LoopHooks hooks;
            hooks.keepGoing = [&] {
                if (++asked < 2) return true;
                const char done = 1;
                if (write(reportFd, &done, 1) != 1) code = 4;
                return false;
            };
            eng::sdl::runGameLoop(director, window, *app, hooks);
            if (asked < 2) code = 5;
        }
    }
    SDL_Quit();
    std::filesystem::remove_all(data);
    return code;
}

void BM_ColdStartToFirstPresent(benchmark::State& state) {
    if (!hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, const_cast<char*>(kChildFlag), const_cast<char*>(fd.c_str()),
                        nullptr};
        const double t0 = wallSeconds();
        pid_t pid = -1;
        if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        close(fds[1]);
        char byte = 0;
        const bool presented = read(fds[0], &byte, 1) == 1;
        const double t1 = wallSeconds();
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!presented || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("the child presented no frame (exit status " +
                                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")")
                                    .c_str());
            return;
        }
        state.SetIterationTime(t1 - t0);
    }
}
BENCHMARK(BM_ColdStartToFirstPresent)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kChildFlag)
        return firstPresentChild(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
