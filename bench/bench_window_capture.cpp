// The camera in a real window: the photo booth as a child sees it, its camera tapped again and
// again, each frame from 30 before the tap to 30 after it timed (update, draw, present; in real
// time and in the main thread's CPU time), and the time from the tap to Image.png whole on disk (a
// watcher polls for it: the file appears only by rename, so seen is whole) and to the save
// callback. Goals: no frame over 16.7 ms, the file within 100 ms. Run under `xvfb-run -a`
// (./dev bench does); GF_BENCH_FRAMES=1 prints each tap's frames (real / CPU ms) on stderr.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "activities/dressup/PhotoBoothView.h"
#include "automation/driver.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/headless/recording.h"
#include "engine/sdl/frame_loop.h"
#include "engine/sdl/window.h"
#include "host/desktop/desktop_host.h"
#include "main/game_hooks.h"
#include "window_bench_util.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFramesAround = 30;  // timed on each side of the tap's frame
constexpr int kTaps = 10;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct FrameTimes {
    std::vector<double> wall, cpu;  // ms a frame: real time, and the main thread's own CPU time
    double longestWall() const { return *std::max_element(wall.begin(), wall.end()); }
    double longestCpu() const { return *std::max_element(cpu.begin(), cpu.end()); }
};

// Paced frames as the window's own loop runs them, each timed. `after` runs after each frame.
FrameTimes runFrames(eng::Director& director, eng::sdl::Window& window, eng::sdl::FramePacer& pacer,
                     int n, const std::function<void()>& after = {}) {
    FrameTimes took;
    for (int i = 0; i < n; ++i) {
        eng::sdl::pumpWindowEvents(window);
        const double dt = pacer.beginFrame();
        const double start = wallSeconds(), cpu = threadCpuSeconds();
        director.frame(dt);
        took.wall.push_back(1000 * (wallSeconds() - start));
        took.cpu.push_back(1000 * (threadCpuSeconds() - cpu));
        pacer.endFrame();
        if (after) after();
    }
    return took;
}

void BM_WindowCameraTap(benchmark::State& state) {
    if (!hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    char pattern[] = "/tmp/gf-bench-capture-XXXXXX";
    const fs::path data = mkdtemp(pattern);
    const fs::path photo = data / "Image.png";
    double longest = 0, longestBefore = 0, tapFrame = 0, toDiskMax = 0, toDiskSum = 0,
           toCallbackMax = 0, handler = 0, callbackFrame = 0, tapFrameCpu = 0, longestCpu = 0;
    int saved = 0, taps = 0;
    for (auto _ : state) {
        eng::sdl::Window window({});
        automation::GameHooks game = gameHooks();
        auto app = game.makeApp();
        // The recording platform: the "saved" message box of a real one would wait for a person.
        eng::Services s =
            windowGameServices(window, data, std::make_unique<eng::headless::RecordingAudio>(),
                               std::make_unique<eng::headless::RecordingPlatform>());
        {
            eng::Director director(std::move(s));
            director.setView(window.makeView());
            app->applicationDidFinishLaunching();
            director.replaceScene(PhotoBoothView::scene());
            eng::sdl::FramePacer pacer(1.0 / 60);
            runFrames(director, window, pacer, 150);  // the girls and the panel in place
            for (int tap = 0; tap < kTaps; ++tap) {
                fs::remove(photo);
                const FrameTimes before = runFrames(director, window, pacer, kFramesAround);
                std::atomic<double> tappedAt{0}, onDiskAt{0};
                std::atomic<bool> watching{true};
                double calledBackAt = 0;
                // The tap arrives inside a frame, as a touch handler's would.
                auto* booth =
                    dynamic_cast<PhotoBoothView*>(director.runningScene()->children().front());
                if (!booth) break;
                booth->scheduleOnce("bench_tap", 0, [&] {
                    tappedAt = wallSeconds();
                    booth->capturePhotoToSave();
                    handler = std::max(handler, 1000 * (wallSeconds() - tappedAt));
                });
                std::thread watcher([&] {
                    while (watching && onDiskAt == 0) {
                        if (tappedAt > 0 && fs::exists(photo)) onDiskAt = wallSeconds();
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    }
                });
                // The callback ran in the first frame that ends with nothing pending.
                int framesAfter = 0, callbackFrameIndex = -1;
                auto calledBack = [&] {
                    if (calledBackAt == 0 && tappedAt > 0 && director.pendingCaptures() == 0) {
                        calledBackAt = wallSeconds();
                        callbackFrameIndex = framesAfter;
                    }
                    ++framesAfter;
                };
                const FrameTimes after =
                    runFrames(director, window, pacer, 1 + kFramesAround, calledBack);
                for (int extra = 0; calledBackAt == 0 && extra < 120; ++extra)
                    runFrames(director, window, pacer, 1, calledBack);  // a slow save
                watching = false;
                watcher.join();
                if (std::getenv("GF_BENCH_FRAMES")) {
                    std::fprintf(stderr, "tap %d: before max %.1f (cpu %.1f); after:", tap,
                                 before.longestWall(), before.longestCpu());
                    for (size_t i = 0; i < after.wall.size(); ++i)
                        std::fprintf(stderr, " %.1f/%.1f", after.wall[i], after.cpu[i]);
                    std::fprintf(stderr, "; disk %.1f callback %.1f\n",
                                 1000 * (onDiskAt - tappedAt), 1000 * (calledBackAt - tappedAt));
                }
                ++taps;
                tapFrame = std::max(tapFrame, after.wall.front());
                tapFrameCpu = std::max(tapFrameCpu, after.cpu.front());
                if (callbackFrameIndex >= 0 &&
                    callbackFrameIndex < static_cast<int>(after.wall.size()))
                    callbackFrame = std::max(callbackFrame, after.wall[callbackFrameIndex]);
                longestBefore = std::max(longestBefore, before.longestWall());
                longest = std::max({longest, longestBefore, after.longestWall()});
                longestCpu = std::max({longestCpu, before.longestCpu(), after.longestCpu()});
                if (onDiskAt > 0) {
                    const double toDisk = 1000 * (onDiskAt - tappedAt);
                    ++saved;
                    toDiskSum += toDisk;
                    toDiskMax = std::max(toDiskMax, toDisk);
                }
                if (calledBackAt > 0)
                    toCallbackMax = std::max(toCallbackMax, 1000 * (calledBackAt - tappedAt));
            }
        }
    }
    fs::remove_all(data);
    SDL_Quit();
    if (saved < taps || taps == 0) {
        state.SkipWithError("a photo was not saved");
        return;
    }
    state.counters["taps"] = taps;
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_before_tap_ms"] = longestBefore;
    state.counters["tap_frame_ms"] = tapFrame;
    state.counters["tap_frame_cpu_ms"] = tapFrameCpu;
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["tap_handler_ms"] = handler;  // the screen's own work in the tap
    // The frame that runs the save callback (the host copies the picture into the album).
    state.counters["callback_frame_ms"] = callbackFrame;
    state.counters["tap_to_disk_ms"] = toDiskSum / saved;
    state.counters["tap_to_disk_max_ms"] = toDiskMax;
    state.counters["tap_to_callback_max_ms"] = toCallbackMax;
}
BENCHMARK(BM_WindowCameraTap)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
