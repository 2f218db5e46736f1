// How many times faster than real time the game plays headless: a ten-minute script on the main
// menu and the activity select with their idle animations running, and every bundled activity
// script played from the main menu, one after another (the autoplay's play-through).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "automation/driver.h"
#include "automation/script.h"
#include "automation/script_runner.h"
#include "engine/core/texture.h"
#include "main/game_hooks.h"

namespace {

constexpr double kGameSeconds = 600;

// Five minutes on the menu, over to the select, five minutes there (browsing now and then).
const char* const kScript = R"(
wait 1.6
wait 298.4
tap @main_play.png
wait 1
tap @lvl_next.png
wait 100
tap @lvl_next.png
wait 100
tap @lvl_prev.png
wait 99
require screen LevelScreen
)";

void BM_TenMinutesOnTheMenus(benchmark::State& state) {
    const automation::Script script = automation::parseScript(kScript, "bench.play");
    for (auto _ : state) {
        automation::DriverOptions o;
        o.assetRoots = {GF_ASSET_DIR};
        automation::Driver d(gameHooks(), o);
        d.launch();
        std::ostringstream out;
        const automation::RunResult r = automation::runScript(d, script, out);
        if (r.error || r.failed) {
            state.SkipWithError(("the script did not play: " + out.str()).c_str());
            return;
        }
        benchmark::DoNotOptimize(d.director().frameCount());
    }
    // Game seconds per wall second: the speed-up over real time (goal: at least 200).
    state.counters["x_real_time"] = benchmark::Counter(
        kGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenMinutesOnTheMenus)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The autoplay's play-through: each bundled activity script on a fresh game, as
// `glimmerfete --headless --autoplay` plays them. Counts the game time the scripts cover.
void BM_EveryActivityPlayedThrough(benchmark::State& state) {
    const std::vector<std::filesystem::path> files = automation::playScriptsIn(GF_SCRIPT_DIR);
    if (files.empty()) {
        state.SkipWithError("no bundled play scripts in " GF_SCRIPT_DIR);
        return;
    }
    std::vector<automation::Script> scripts;
    for (const auto& f : files) scripts.push_back(automation::loadScript(f.string()));
    double gameSeconds = 0;
    for (auto _ : state) {
        // As the headless autoplay does: decodes shared between the games, from none each time,
        // freed pages kept for reuse.
        eng::TextureCache::shareDecodes(0);
        useHeadlessPictureMemory();
        for (size_t i = 0; i < scripts.size(); ++i) {
            automation::DriverOptions o;
            o.assetRoots = {GF_ASSET_DIR};
            automation::Driver d(gameHooks(), o);
            d.launch();
            std::ostringstream out;
            const automation::RunResult r = automation::runScript(d, scripts[i], out);
            if (r.error || r.failed) {
                state.SkipWithError(
                    (files[i].filename().string() + " did not play: " + out.str()).c_str());
                return;
            }
            gameSeconds += d.director().time();
        }
    }
    eng::TextureCache::shareDecodes(0);
    state.counters["activities"] = static_cast<double>(scripts.size());
    state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
    // Goal: at least 2,000 over the eleven activities.
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EveryActivityPlayedThrough)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
