// The yardstick for bench_window: a bare SDL loop, no engine, drawing the main menu's own
// textures at the places the menu draws them, paced the same way (vsync, else sleeping out the
// frame). The game's CPU use under Xvfb should stay within 1.25 times this loop's.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include "automation/driver.h"
#include "engine/core/director.h"
#include "engine/sdl/frame_loop.h"
#include "main/game_hooks.h"
#include "window_bench_util.h"

namespace {

struct Quad {
    SDL_Texture* texture;
    SDL_FRect dest;
    double angle;
    Uint8 alpha;
};

// The main menu's draw lists, frame by frame from two seconds in (the play button spinning, the
// title bobbing), so the bare loop draws exactly what the game draws, moving as it moves.
std::vector<eng::DrawList> mainMenuFrames(int count) {
    automation::DriverOptions o;
    o.assetRoots = {GF_ASSET_DIR};
    automation::Driver d(gameHooks(), o);
    d.launch();
    d.wait(2);
    std::vector<eng::DrawList> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(d.director().buildDrawList());
        d.frames(1);
    }
    return frames;
}

void BM_BareSdlLoop(benchmark::State& state) {
    if (!hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    const int frameCount = static_cast<int>((kMeasureSeconds + 2) * 60);
    const std::vector<eng::DrawList> lists = mainMenuFrames(frameCount);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    double fps = 0, cpu = 0;
    for (auto _ : state) {
        SDL_Window* window =
            SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                             SDL_WINDOW_RESIZABLE);
        SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        std::map<const eng::Texture*, SDL_Texture*> uploaded;
        std::vector<std::vector<Quad>> frameQuads;
        for (const eng::DrawList& list : lists) {
            std::vector<Quad>& quads = frameQuads.emplace_back();
            for (const eng::DrawCommand& c : list) {
                if (!c.texture) continue;
                SDL_Texture*& t = uploaded[c.texture.get()];
                if (!t) {
                    t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                          c.texture->width, c.texture->height);
                    SDL_UpdateTexture(t, nullptr, c.texture->pixels()->data(),
                                      c.texture->width * 4);
                    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                    // Filtered as the game's drawer filters them (smooth when stretched).
                    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
                }
                // Centre, size and turn of the quad in the window (y down).
                const eng::Affine& m = c.transform;
                const eng::Vec2 centre = m.apply({c.quad.midX(), c.quad.midY()});
                const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
                const float w = c.quad.size.width * sx, h = c.quad.size.height * sy;
                quads.push_back({t,
                                 {centre.x - w / 2, 768 - centre.y - h / 2, w, h},
                                 -std::atan2(m.b, m.a) * 180 / M_PI,
                                 c.color.a});
            }
        }
        size_t frame = 0;
        eng::sdl::FramePacer pacer(1.0 / 60);
        auto frames = [&](double seconds) {
            const double until = wallSeconds() + seconds;
            int n = 0;
            while (wallSeconds() < until) {
                pacer.beginFrame();
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
                SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                SDL_RenderClear(r);
                for (const Quad& q : frameQuads[frame++ % frameQuads.size()]) {
                    SDL_SetTextureAlphaMod(q.texture, q.alpha);
                    if (q.angle == 0)
                        SDL_RenderCopyF(r, q.texture, nullptr, &q.dest);
                    else
                        SDL_RenderCopyExF(r, q.texture, nullptr, &q.dest, q.angle, nullptr,
                                          SDL_FLIP_NONE);
                }
                SDL_RenderPresent(r);
                pacer.endFrame();
                ++n;
            }
            return n;
        };
        frames(1);
        const double c0 = processCpuSeconds(), w0 = wallSeconds();
        const int n = frames(kMeasureSeconds);
        const double wall = wallSeconds() - w0;
        fps = n / wall;
        cpu = 100 * (processCpuSeconds() - c0) / wall;
        for (auto& [k, t] : uploaded) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    state.counters["fps"] = fps;
    state.counters["cpu_percent"] = cpu;
    state.counters["quads"] = static_cast<double>(lists.empty() ? 0 : lists.back().size());
}
BENCHMARK(BM_BareSdlLoop)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
