// A headless play script of ten minutes of game time on the main menu and the activity select,
// with their idle animations running: how many times faster than real time a script plays.

#include <benchmark/benchmark.h>

#include <sstream>

#include "automation/driver.h"
#include "automation/script.h"
#include "automation/script_runner.h"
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

}  // namespace

BENCHMARK_MAIN();
