// A 1024 x 768 capture: the recorded scene rendered into a transparent target and read back,
// then its PNG written (temporary name, rename), headless. Both run on the capture worker; each
// half is measured alone as well, and the drawing of a real screen whose pictures a window has
// let go (read again from their files) against the same with the pixels kept.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "automation/driver.h"
#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/headless/headless.h"
#include "main/game_hooks.h"

// A private copy of stb_image_write at its default settings, to show what the engine's fast
// settings buy. Its globals are this file's own; the engine's encoder is untouched.
#include "engine/render/stb_image_write_copy.h"

namespace {

namespace fs = std::filesystem;

fs::path benchDir() {
    static const fs::path dir = [] {
        auto d = fs::temp_directory_path() / ("gf_bench_capture_" + std::to_string(::getpid()));
        fs::create_directories(d);
        // A screen-like picture: a full-size gradient background and a few stickers.
        eng::Pixels bg;
        bg.width = 1024, bg.height = 768;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                bg.rgba.insert(bg.rgba.end(),
                               {static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 3),
                                static_cast<uint8_t>(200 - y / 8), 255});
            }
        }
        eng::Pixels sticker;
        sticker.width = sticker.height = 160;
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 160; ++x) {
                const int dx = x - 80, dy = y - 80;
                const bool in = dx * dx + dy * dy < 75 * 75;
                sticker.rgba.insert(sticker.rgba.end(),
                                    {255, static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                     static_cast<uint8_t>(in ? 255 : 0)});
            }
        }
        std::string error;
        eng::writePng(bg, (d / "bg.png").string(), error);
        eng::writePng(sticker, (d / "sticker.png").string(), error);
        return d;
    }();
    return dir;
}

eng::headless::Runtime makeScreen() {
    eng::headless::Options options;
    options.writableDir = benchDir();
    options.assetRoots = {benchDir()};
    eng::headless::Runtime rt = eng::headless::makeRuntime(std::move(options));
    auto scene = eng::Scene::create();
    auto* bg = scene->addChild(eng::Sprite::create("bg.png"));
    bg->setPosition(512, 384);
    for (int i = 0; i < 12; ++i) {
        auto* s = scene->addChild(eng::Sprite::create("sticker.png"));
        s->setPosition(100.0f + 70 * i, 200.0f + 30 * (i % 5));
        s->setRotation(i % 3 == 0 ? 15.0f * i : 0.0f);
    }
    rt.director->runWithScene(std::move(scene));
    rt.frames(1);
    return rt;
}

// The whole capture as a screen asks for it, through the director (record, draw, encode,
// callback), in frames of a headless run.
void BM_CaptureWithPngWrite(benchmark::State& state) {
    eng::headless::Runtime rt = makeScreen();
    bool ok = true;
    for (auto _ : state) {
        rt.director->captureNode(*rt.director->runningScene(), "capture.png",
                                 [&ok](bool done, const std::string&) { ok = ok && done; });
        rt.frames(2);  // the draw and encode, then the callback
    }
    if (!ok) state.SkipWithError("a capture failed");
}
BENCHMARK(BM_CaptureWithPngWrite)->Unit(benchmark::kMillisecond);

// The worker's drawing only: render the recorded list into the 1024 x 768 target, read it back.
void BM_CaptureRenderOnly(benchmark::State& state) {
    eng::headless::Runtime rt = makeScreen();
    const eng::DrawList list = rt.director->buildDrawList();
    eng::Pixels px;
    for (auto _ : state) {
        if (!rt.director->renderer()->renderToPixels(list, 1024, 768, px)) {
            state.SkipWithError("render failed");
            break;
        }
    }
}
BENCHMARK(BM_CaptureRenderOnly)->Unit(benchmark::kMillisecond);

// The photo booth as the worker draws it, with a renderer of its own as each capture has: arg 0
// with every picture's pixels in memory (headless), 1 with them let go as a window does, so each
// is decoded again from its file.
void BM_CaptureDrawPhotoBooth(benchmark::State& state) {
    automation::DriverOptions o;
    o.assetRoots = {GF_ASSET_DIR};
    automation::Driver d(gameHooks(), o);
    d.start("PhotoBoothView");
    d.wait(1.5);  // the girls and the panel in place
    const eng::DrawList list = d.director().buildDrawList();
    std::set<const eng::Texture*> pictures;
    size_t bytes = 0;
    for (const eng::DrawCommand& c : list) {
        if (!c.texture || !pictures.insert(c.texture.get()).second) continue;
        bytes += c.texture->pixelBytes();
        if (state.range(0) == 1) c.texture->letPixelsGo();
    }
    eng::Pixels px;
    for (auto _ : state) {
        std::unique_ptr<eng::Renderer> painter = d.director().renderer()->makeCaptureRenderer();
        if (!painter || !painter->renderToPixels(list, 1024, 768, px)) {
            state.SkipWithError("render failed");
            break;
        }
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
    state.counters["picture_mb"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_CaptureDrawPhotoBooth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The worker's encode and write of the PNG only.
void BM_CapturePngWriteOnly(benchmark::State& state) {
    eng::headless::Runtime rt = makeScreen();
    eng::Pixels px;
    rt.director->renderer()->renderToPixels(rt.director->buildDrawList(), 1024, 768, px);
    const std::string path = (benchDir() / "write.png").string();
    std::string error;
    for (auto _ : state) {
        if (!eng::writePng(px, path, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(BM_CapturePngWriteOnly)->Unit(benchmark::kMillisecond);

// For comparison: encoding the same picture in memory with stb's default settings.
void BM_PngEncodeStbDefaults(benchmark::State& state) {
    eng::headless::Runtime rt = makeScreen();
    eng::Pixels px;
    rt.director->renderer()->renderToPixels(rt.director->buildDrawList(), 1024, 768, px);
    int length = 0;
    for (auto _ : state) {
        unsigned char* png = stbi_write_png_to_mem(px.rgba.data(), 1024 * 4, 1024, 768, 4, &length);
        benchmark::DoNotOptimize(png);
        STBIW_FREE(png);
    }
    state.counters["bytes"] = length;
}
BENCHMARK(BM_PngEncodeStbDefaults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
