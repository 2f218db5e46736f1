// Software-target drawing of a scene of N sprites, upright, scaled and turned, spread over the
// screen and moving. One iteration is one full software frame: the scene's draw list built,
// rasterised onto a 1024 x 768 surface. BM_RawRenderGeometry draws the same quads with SDL alone
// (one SDL_RenderGeometry call, the same texture, linear filtering and blending, onto the same
// kind of surface): the engine's draw against it is a ratio in docs/performance.md.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
                 ("gf_bench_draw_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        // A soft-edged dot, like the game's stickers: blending matters for the cost.
        eng::Pixels px;
        px.width = px.height = 32;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int dx = x - 16, dy = y - 16;
                const uint8_t a = dx * dx + dy * dy < 14 * 14 ? 255 : 0;
                px.rgba.insert(px.rgba.end(), {255, static_cast<uint8_t>(8 * x), 64, a});
            }
        }
        std::string error;
        eng::writePng(px, (d / "dot.png").string(), error);
        return d;
    }();
    return dir;
}

// N sprites spread over the whole screen, a third each upright, scaled 1.5 and turned (by 15 to
// 74 degrees), each gliding to and fro; the turned ones keep turning. So every frame measured
// draws that mix, none of it off the screen.
eng::headless::Runtime makeScene(int count) {
    eng::headless::Options options;
    options.writableDir = benchDir();
    options.assetRoots = {benchDir()};
    eng::headless::Runtime rt = eng::headless::makeRuntime(std::move(options));
    auto scene = eng::Scene::create();
    for (int i = 0; i < count; ++i) {
        auto* s = scene->addChild(eng::Sprite::create("dot.png"));
        // A scattered grid: neighbours in creation order land far apart.
        s->setPosition(static_cast<float>(20 + (i * 37) % 984),
                       static_cast<float>(20 + (i * 53 + i / 984) % 728));
        const double d = 0.2 + 0.01 * (i % 17);
        auto glide = eng::act::repeatForever(
            eng::act::seq(eng::act::moveBy(d, {10, 5}), eng::act::moveBy(d, {-10, -5})));
        switch (i % 3) {
            case 0:
                s->runAction(std::move(glide));
                break;
            case 1:
                s->setScale(1.5f);
                s->runAction(std::move(glide));
                break;
            default:
                s->setRotation(static_cast<float>(15 + i % 60));
                s->runAction(std::move(glide));
                s->runAction(eng::act::repeatForever(eng::act::rotateBy(1.0, 45)));
                break;
        }
    }
    rt.director->runWithScene(std::move(scene));
    rt.frames(20);
    return rt;
}

void BM_EngineDraw(benchmark::State& state) {
    eng::headless::Runtime rt = makeScene(static_cast<int>(state.range(0)));
    eng::Renderer* renderer = rt.director->renderer();
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    renderer->drawFrame(rt.director->buildDrawList());  // textures uploaded before measuring
    for (auto _ : state) {
        renderer->drawFrame(rt.director->buildDrawList());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EngineDraw)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same, with every sprite upright (no rotation): the plain-copy path.
void BM_EngineDrawUpright(benchmark::State& state) {
    eng::headless::Runtime rt = makeScene(static_cast<int>(state.range(0)));
    eng::Renderer* renderer = rt.director->renderer();
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (eng::Node* n : rt.director->runningScene()->children()) {
        n->stopAllActions();
        n->setRotation(0);
        n->setScale(1);
    }
    renderer->drawFrame(rt.director->buildDrawList());
    for (auto _ : state) {
        renderer->drawFrame(rt.director->buildDrawList());
    }
}
BENCHMARK(BM_EngineDrawUpright)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The engine's frame N sprites, as SDL vertices: two triangles a quad, corners through the same
// transform, design space (y up) flipped into the surface (y down), the tint on every vertex.
std::vector<SDL_Vertex> rawVertices(const eng::DrawList& list) {
    std::vector<SDL_Vertex> verts;
    for (const eng::DrawCommand& c : list) {
        const eng::Rect& q = c.quad;
        const eng::Vec2 corners[4] = {
            {q.minX(), q.minY()}, {q.maxX(), q.minY()}, {q.maxX(), q.maxY()}, {q.minX(), q.maxY()}};
        const float u0 = c.uv.minX(), u1 = c.uv.maxX(), v0 = c.uv.minY(), v1 = c.uv.maxY();
        const SDL_FPoint uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            const eng::Vec2 p = c.transform.apply(corners[corner]);
            verts.push_back({{p.x, eng::kDesignSize.height - p.y},
                             {c.color.r, c.color.g, c.color.b, c.color.a},
                             uvs[corner]});
        }
    }
    return verts;
}

void BM_RawRenderGeometry(benchmark::State& state) {
    eng::headless::Runtime rt = makeScene(static_cast<int>(state.range(0)));
    const eng::DrawList list = rt.director->buildDrawList();
    const std::vector<SDL_Vertex> verts = rawVertices(list);
    const int w = static_cast<int>(eng::kDesignSize.width);
    const int h = static_cast<int>(eng::kDesignSize.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    const eng::Texture* dot = list.empty() ? nullptr : list.front().texture.get();
    if (!r || !dot) {
        state.SkipWithError("no software renderer or no sprite");
        return;
    }
    const eng::PixelBuffer rgba = dot->pixels();  // headless: never let go
    std::vector<uint8_t> argb(rgba->size());
    SDL_ConvertPixels(dot->width, dot->height, SDL_PIXELFORMAT_RGBA32, rgba->data(), dot->width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), dot->width * 4);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       dot->width, dot->height);
    SDL_UpdateTexture(t, nullptr, argb.data(), dot->width * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, t, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
        SDL_RenderFlush(r);
    }
    state.counters["quads"] = static_cast<double>(list.size());
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RawRenderGeometry)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
