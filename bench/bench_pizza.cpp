// The pizza screen at its busiest: 60 topping pieces on the pizza (each turned, so none takes the
// plain-copy path) while the grill flickers under it and the crust fades in. What one frame costs
// (actions, timers), with building its draw list, and with rasterising it in software.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "activities/pizza/PizzaView.h"
#include "app/game_state.h"
#include "app/opacity.h"
#include "app/timers.h"
#include "automation/driver.h"
#include "engine/core/renderer.h"
#include "screen_bench_util.h"

namespace {

// Twenty pieces each from bowls 1 and 2, then twenty from bowl 6 with bowls 4 and 5 marked used
// up, so the last piece starts the bake; then the grill slides under the pizza. True when the
// grill is there, flickering, with 60 pieces on the pizza.
bool bakeWithSixtyPieces(automation::Driver& d) {
    d.start("PizzaView");
    d.wait(1.5);
    PizzaView* v = d.screenAs<PizzaView>();
    const auto topWith = [&](int k) {
        d.tap(v->bowlSprites[static_cast<size_t>(k)]->position());
        for (int i = 0; i < PizzaView::kPiecesPerBowl; ++i)
            d.tap({380 + float(i % 5) * 50, 340 + float(i / 5) * 50});
    };
    topWith(1);
    topWith(2);
    app::setOpacity(v->bowlSprites[4], app::Opacity::UsedUp);
    app::setOpacity(v->bowlSprites[5], app::Opacity::UsedUp);
    topWith(6);
    d.wait(2.6);
    int pieces = 0;
    for (int k : {1, 2, 6})
        pieces += static_cast<int>(d.showing(app::numbered("Pizza_DecorFood%d.png", k)).size());
    return pieces == 60 && v->grillSprite->isRunningActions() &&
           v->grillSprite->position() == eng::Vec2{489, 418};
}

enum class Work { Frame, FrameAndDrawList, FrameRasterised };

void bakingFrames(benchmark::State& state, Work work) {
    automation::Driver d(screenHooks<PizzaView>(), benchOptions());
    if (!bakeWithSixtyPieces(d)) {
        state.SkipWithError("the bake did not start with 60 pieces on the pizza");
        return;
    }
    eng::Renderer* renderer = d.director().renderer();
    if (work == Work::FrameRasterised && renderer == nullptr) {
        state.SkipWithError("no software renderer");
        return;
    }
    // The grill stays under the pizza for the whole run: the bake's end is called off.
    app::disarm<&PizzaView::showBakedPizza>(*d.screenAs<PizzaView>());
    for (auto _ : state) {
        d.director().frame(1.0 / 60);
        if (work == Work::FrameAndDrawList)
            benchmark::DoNotOptimize(d.director().buildDrawList());
        else if (work == Work::FrameRasterised)
            renderer->drawFrame(d.director().buildDrawList());
    }
}

void BM_PizzaBakingFrame(benchmark::State& state) {
    bakingFrames(state, Work::Frame);
}
void BM_PizzaBakingFrameWithDrawList(benchmark::State& state) {
    bakingFrames(state, Work::FrameAndDrawList);
}
void BM_PizzaBakingFrameRasterised(benchmark::State& state) {
    bakingFrames(state, Work::FrameRasterised);
}
BENCHMARK(BM_PizzaBakingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PizzaBakingFrameWithDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PizzaBakingFrameRasterised)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
