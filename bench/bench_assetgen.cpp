// The asset pack must build in a few seconds, even on one core: the whole manifest generated
// from scratch (every file written), on one thread and on all of them, plus the pieces that
// dominate it (a full-screen background, a PNG encode, a synthesised sound).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/generate.h"
#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/image_recipe.h"
#include "tools/assetgen/sound_recipe.h"

namespace fs = std::filesystem;

namespace {

// Found from the path the compiler recorded for this source file: the first parent is bench, the
// second the project root. The source tree must therefore still be where it was built.
fs::path manifest() {
    return fs::path(__FILE__).parent_path().parent_path() / "assets" / "manifest";
}

void BM_WholePack(benchmark::State& state) {
    // The process id keeps two runs at the same time out of each other's folder.
    fs::path out = fs::temp_directory_path() / ("gf_bench_pack_" + std::to_string(::getpid()));
    assetgen::Report report;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each round so that the pack is written anew; the clock is paused because
        // deleting is not part of the cost.
        fs::remove_all(out);
        state.ResumeTiming();
        assetgen::Options o;
        o.manifest = manifest();
        o.outDir = out;
        o.contactSheet = out / "sheet.png";
        o.jobs = int(state.range(0));
        std::ostringstream err;
        // Cleared each round, so the counters below describe the last pack, not the sum of the
        // rounds.
        report = {};
        if (!assetgen::generatePack(o, report, err)) {
            state.SkipWithError(err.str().c_str());
            break;  // no more timing calls after an error
        }
    }
    state.counters["files"] = report.images + report.sounds + report.particles;
    state.counters["MB"] = report.bytes / 1e6;
    fs::remove_all(out);
}
// Argument: worker threads (0: one per core).
BENCHMARK(BM_WholePack)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_Background(benchmark::State& state) {
    // The fonts are opened once, ahead of the loop, so the timing leaves that out.
    assetgen::Glyphs glyphs;
    std::string error;
    glyphs.openEmoji(assetgen::findEmojiFont(), error);
    glyphs.openText();
    // Adjacent literals join without a separator, so the space at the end of a piece keeps its
    // last word apart from the next one.
    const std::string recipe =
        "vgrad #ffd6ea #ffe9f3 0 0.72 ; vgrad #e6a873 #c98652 0.72 1 ; bunting 0.07 #ff6f91 "
        "#ffc75f "
        "#5ec8f2 size=46 ; confetti 120 3 #ff6f91 #ffc75f y0=0.25 y1=0.68 size=9 ; emoji 2600 0.38 "
        "0.28 0.46 0.38";
    for (auto _ : state) {
        assetgen::Canvas c(1024, 768);
        if (!assetgen::paintImage(recipe, glyphs, c, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(c.at(0, 0));
    }
}
BENCHMARK(BM_Background)->Unit(benchmark::kMillisecond);

void BM_EncodeFullScreenPng(benchmark::State& state) {
    assetgen::Canvas c(1024, 768);
    c.verticalGradient({1, 0.8f, 0.9f, 1}, {0.9f, 0.6f, 0.4f, 1}, 0, 768);
    // Converted before the loop, so only the PNG encoding is timed.
    std::vector<uint8_t> px = c.toRGBA8();
    for (auto _ : state) benchmark::DoNotOptimize(assetgen::encodePng(px.data(), 1024, 768));
}
BENCHMARK(BM_EncodeFullScreenPng)->Unit(benchmark::kMillisecond);

void BM_LoadingJingleMp3(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        // Both buffers are new each round, so their growth is timed along with synthesis and
        // encoding, and no samples carry over.
        std::vector<float> pcm;
        assetgen::synthSound(
            "notes C5 E5 G5 C6 - A5 G5 E5 F5 A5 C6 F6 E6 C6 D6 - C6 step=0.18 len=0.34", 3.2, false,
            pcm, error);
        std::vector<unsigned char> mp3;
        if (!assetgen::encodeMp3(pcm, mp3, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mp3.data());
    }
}
BENCHMARK(BM_LoadingJingleMp3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
