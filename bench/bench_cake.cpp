// The cake screens: what a build costs once the textures are cached (the batter screen is built
// while the activity select fades out, the oven and the decorating screen during their fades),
// and what one frame costs while the mixer circles the bowl, the busiest moment of the batter
// screen (ten panel icons, the looping motor, the batter's frame animation, the hand hint).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "activities/cake/CakeMakerView.h"
#include "activities/cake/cakeMakerView_2.h"
#include "activities/cake/cakeMakerView_3.h"
#include "app/game_state.h"
#include "app/screen.h"
#include "automation/driver.h"
#include "screen_bench_util.h"

namespace {

template <class Screen>
void BM_BuildWarm(benchmark::State& state) {
    automation::Driver d(screenHooks<CakeMakerView, cakeMakerView_2, cakeMakerView_3>(),
                         benchOptions());
    benchmark::DoNotOptimize(app::makeScene<Screen>());  // fills the texture cache
    for (auto _ : state) {
        auto scene = app::makeScene<Screen>();
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildWarm<CakeMakerView>)->Name("BM_BuildWarm/CakeMakerView");
BENCHMARK(BM_BuildWarm<cakeMakerView_2>)->Name("BM_BuildWarm/cakeMakerView_2");
BENCHMARK(BM_BuildWarm<cakeMakerView_3>)->Name("BM_BuildWarm/cakeMakerView_3");

// A batter screen with the mixer just dropped into the bowl; false if the drop missed.
bool startMixing(automation::Driver& d) {
    d.start("CakeMakerView");
    d.wait(0.7);
    CakeMakerView* v = d.screenAs<CakeMakerView>();
    v->seqNo = 5;
    const eng::Rect mixer = v->mixer->worldBoundingBox();
    const eng::Rect bowl = v->bowlBack->worldBoundingBox();
    d.drag({mixer.midX(), mixer.midY()}, {bowl.midX(), bowl.midY()}, 2);
    return v->seqNo == CakeMakerView::kFinished && v->mixer->isRunningActions();
}

// One frame of the mixing animation; `draw` adds building the frame's draw list, what a window
// hands to its renderer (the rasterising itself is the renderer's and not counted here).
void mixingFrames(benchmark::State& state, bool draw) {
    automation::Driver d(screenHooks<CakeMakerView, cakeMakerView_2, cakeMakerView_3>(),
                         benchOptions());
    if (!startMixing(d)) {
        state.SkipWithError("the mixer did not land in the bowl");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        // The mixer circles for 4 s and rests 2 s; start over before it leaves the bowl.
        if (++frame == 360) {
            state.PauseTiming();
            if (!startMixing(d)) state.SkipWithError("the mixer did not land in the bowl");
            frame = 0;
            state.ResumeTiming();
        }
        d.director().frame(1.0 / 60);
        if (draw) benchmark::DoNotOptimize(d.director().buildDrawList());
    }
}
void BM_MixingFrame(benchmark::State& state) {
    mixingFrames(state, false);
}
void BM_MixingFrameWithDrawList(benchmark::State& state) {
    mixingFrames(state, true);
}
BENCHMARK(BM_MixingFrame);
BENCHMARK(BM_MixingFrameWithDrawList);

}  // namespace

BENCHMARK_MAIN();
