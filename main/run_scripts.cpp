/*
 * Plays automation scripts against the game and turns the outcome into a process exit code. Both
 * entry points open one window session, or none when headless, and then give each script that
 * loads a fresh driver, so no driver carries over from one script to the next. playScripts runs
 * the files named in the options. autoplay runs the bundled ones, photographs their screens as
 * they settle, joins the pictures into a contact sheet and reports the screens in the build that
 * no script covers. The plan must outlive the drivers, since callbacks keep references to it.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/screen_registry.h"
#include "automation/script.h"
#include "automation/script_runner.h"
#include "main/game_hooks.h"
#include "main/run.h"
#include "main/run_window_session.h"
#include "menus/routing.h"

namespace run {
namespace {

// A null session means headless, so callers test the pointer before they attach to it or ask
// whether the window was closed.
std::unique_ptr<WindowSession> openSession(const Plan& plan) {
    if (plan.options.headless) {
        useHeadlessPictureMemory();
        return nullptr;
    }
    return std::make_unique<WindowSession>(plan.width, plan.height, plan.fullscreen);
}

// Returns a game that is already launched. The session has to attach before the driver is
// constructed, because it adds its runtime and frame hooks to the options the driver is built
// from.
std::unique_ptr<automation::Driver> makeDriver(
    const Plan& plan, WindowSession* session,
    std::function<void(automation::Driver&)> afterFrame = {}) {
    automation::DriverOptions o;
    o.afterFrame = std::move(afterFrame);
    o.dataDir = plan.dataDir;
    o.assetRoots = plan.assetRoots;
    o.seed = plan.seed;
    if (session) session->attach(o);
    automation::GameHooks hooks = gameHooks();
    if (plan.makeHost) {
        // The script still sees every call (its host checks); the plan's host gets it too.
        hooks.makeHost = [&plan](const std::filesystem::path&) {
            auto recording = std::make_unique<eng::headless::RecordingHost>();
            // The shared_ptr keeps this lambda copyable, which a captured unique_ptr would not,
            // and ties the life of the plan's host to the callback that uses it. The plan may
            // return a null host; calls are then only recorded.
            recording->onCall = [to = std::shared_ptr<eng::Host>(plan.makeHost())](
                                    const eng::headless::RecordingHost::Call& c) {
                if (to) to->callStatic(c.classPath, c.method, c.signature, c.arg);
            };
            return recording;
        };
    }
    auto d = std::make_unique<automation::Driver>(hooks, o);
    d->launch();
    // The plan hears of the director only after launch has returned, so the game's start-up has
    // already run by then.
    if (plan.directorChanged) plan.directorChanged(&d->director());
    return d;
}

// Tells the plan its game's director is going, then lets the game go.
void endGame(const Plan& plan, std::unique_ptr<automation::Driver>& d) {
    // The plan is told while the director still exists, so it can let go of its pointer before the
    // reset destroys it.
    if (d && plan.directorChanged) plan.directorChanged(nullptr);
    d.reset();
}

// Takes a picture of every screen once it has settled (it watches every frame): a second after it
// arrived (the slide-ins done) with no fade or replacement under way; and one of how the run ended.
class ScreenShooter {
  public:
    // Seconds on the director's clock. A screen that arrives at 10.0 is due at the first frame
    // from 11.5 on that has no fade or pending scene.
    static constexpr double kSettle = 1.5;
    ScreenShooter(std::filesystem::path dir, std::string prefix)
        : dir_(std::move(dir)), prefix_(std::move(prefix)) {}
    void operator()(automation::Driver& d) {
        if (dir_.empty()) return;
        std::string screen = d.screen();
        // The loading screen and the popups lie over an activity: they are screens too.
        for (const char* over : {"LoadingScreen", "ExitPopoupView"})
            if (d.layerCount(over) > 0) screen += std::string("+") + over;
        // A popup opening or closing changes the combined name, so it counts as a new arrival and
        // restarts the wait.
        const double now = d.director().time();
        if (screen != current_) current_ = screen, arrived_ = now;
        // shot_ holds the last screen photographed, not all of them. Going A, B, A gives three
        // pictures if each settles, but only one if B leaves too soon, because shot_ is still A.
        // The 1e-6 keeps a sum of frame times that lands a hair under the limit from costing
        // another frame.
        if (screen.empty() || screen == shot_ || now - arrived_ < kSettle - 1e-6 ||
            d.director().isFading() || d.director().hasPendingScene())
            return;
        shot_ = screen;
        take(d, screen);
    }
    // Ignores both the settling time and shot_, so the end is pictured even if the same screen was
    // taken a moment before. It must be called while the driver is still alive.
    void last(automation::Driver& d) {
        if (!dir_.empty() && !d.screen().empty()) take(d, d.screen() + "-end");
    }
    std::vector<std::filesystem::path> shots;

  private:
    void take(automation::Driver& d, const std::string& what) {
        char n[16];
        // The number rises before the screenshot is tried, so a failed one leaves a gap. The third
        // try for prefix cake on screen Oven is named cake-03-Oven.png.
        std::snprintf(n, sizeof n, "%02d", ++count_);
        const auto file = dir_ / (prefix_ + "-" + n + "-" + what + ".png");
        if (d.screenshot(file)) shots.push_back(file);
    }

    std::filesystem::path dir_;
    std::string prefix_;
    std::string current_, shot_;
    double arrived_ = 0;
    int count_ = 0;
};

}  // namespace

// The screen classes a bundled script needs, from its "# needs: A B" line.
std::vector<std::string> scriptNeeds(const std::filesystem::path& file) {
    // A file that cannot be opened gives no lines, and so an empty list, the same as a script that
    // needs nothing.
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> classes;
    while (std::getline(in, line)) {
        const std::string key = "# needs:";
        // rfind with position 0 matches only at the start of the line, so an indented line is
        // passed over. Several matching lines add up.
        if (line.rfind(key, 0) != 0) continue;
        std::istringstream words(line.substr(key.size()));
        for (std::string w; words >> w;) classes.push_back(w);
    }
    return classes;
}

// A script that fails to load marks the run as an error and the next one is still played. Other
// exceptions end the loop, but the summary is printed and the exit code worked out all the same.
int playScripts(const Plan& plan) {
    automation::RunResult total;
    try {
        auto session = openSession(plan);
        for (const std::string& path : plan.options.scripts) {
            automation::Script script;
            try {
                script = automation::loadScript(path);
            } catch (const automation::ScriptError& e) {
                std::cout << e.where() << '\n';
                total.error = true;
                continue;
            }
            auto driver = makeDriver(plan, session.get());
            automation::RunOptions ro;
            ro.outputDir = plan.options.shotsDir;
            total += automation::runScript(*driver, script, std::cout, ro);
            endGame(plan, driver);
            // The window is shared, so closing it during one script also drops the scripts after
            // it.
            if (session && session->closed()) break;
        }
    } catch (const std::exception& e) {
        std::cout << "glimmerfete: error: " << e.what() << '\n';
        total.error = true;
    }
    std::cout << automation::summaryLine(total) << std::endl;
    return automation::exitCode(total);
}

// Returns 0 when every counted activity reached its end, 2 when a script failed to load or an
// exception stopped the run, and 1 otherwise, including when there are no bundled scripts.
int autoplay(const Plan& plan) {
    const std::vector<std::filesystem::path> scripts = automation::playScriptsIn(plan.scriptDir);
    if (scripts.empty()) {
        std::cout << "autoplay: no bundled play scripts in " << plan.scriptDir.string() << '\n';
        return 1;
    }
    std::error_code ec;
    if (!plan.options.shotsDir.empty())
        std::filesystem::create_directories(plan.options.shotsDir, ec);

    registerAllScreens();
    const auto& registry = app::ScreenRegistry::instance();
    automation::RunResult total;
    int played = 0, finished = 0;
    std::vector<std::filesystem::path> shots;
    try {
        auto session = openSession(plan);
        for (const auto& file : scripts) {
            const std::string name = file.stem().string();
            std::string missing;
            for (const std::string& cls : scriptNeeds(file))
                if (!registry.has(cls)) missing += " " + cls;
            // A script whose screens are not all in the build is skipped before it is counted, so
            // a partial build is not marked down for it.
            if (!missing.empty()) {
                std::cout << "autoplay: " << name << ": not in this build (no" << missing << ")\n";
                continue;
            }
            automation::Script script;
            try {
                script = automation::loadScript(file.string());
            } catch (const automation::ScriptError& e) {
                std::cout << e.where() << '\n';
                total.error = true;
                // Counted although it never ran, so the final tally shows it as an activity that
                // did not finish.
                ++played;
                continue;
            }
            ++played;
            // Declared before the driver so that it is destroyed after it: the driver's frame
            // callback holds a reference to this object.
            ScreenShooter shoot(plan.options.shotsDir, name);
            // Watched every frame, so a screen is caught a second after it arrived even in the
            // middle of a long wait.
            auto driver = makeDriver(plan, session.get(), [&](automation::Driver& d) { shoot(d); });
            automation::RunOptions ro;
            ro.outputDir = plan.options.shotsDir;
            // Kept apart from the total so that an earlier script's failure does not decide
            // whether this one reached its end.
            const automation::RunResult r = automation::runScript(*driver, script, std::cout, ro);
            total += r;
            shoot.last(*driver);
            const bool ok = !r.error && r.failed == 0;
            finished += ok ? 1 : 0;
            std::cout << "autoplay: " << name
                      << (ok ? ": reached its end" : ": did NOT reach its end");
            if (!plan.options.shotsDir.empty())
                std::cout << " (" << shoot.shots.size() << " screens)";
            std::cout << '\n';
            shots.insert(shots.end(), shoot.shots.begin(), shoot.shots.end());
            endGame(plan, driver);
            if (session && session->closed()) break;
        }
    } catch (const std::exception& e) {
        std::cout << "glimmerfete: error: " << e.what() << '\n';
        total.error = true;
    }
    // Outside the try block, so scripts completed before an exception still get their sheet. A
    // failed sheet is only reported and leaves the exit code alone.
    if (!plan.options.shotsDir.empty() && !shots.empty()) {
        std::string error;
        const auto sheet = std::filesystem::path(plan.options.shotsDir) / "contact-sheet.png";
        if (writeContactSheet(shots, sheet, error))
            std::cout << "autoplay: " << shots.size() << " screenshots and " << sheet.string()
                      << '\n';
        else
            std::cout << "autoplay: no contact sheet: " << error << '\n';
    }
    // An activity in the build that no bundled script plays cannot be shown to reach its end.
    std::vector<std::string> covered;
    for (const auto& file : scripts)
        for (const std::string& cls : scriptNeeds(file)) covered.push_back(cls);
    int unplayed = 0;
    for (int code = 2; code <= 12; ++code) {
        const menus::Route* route = menus::findRoute(code);
        // A code without a route, or whose screen is not in this build, is no gap in coverage.
        if (!route || !registry.has(route->screenClass)) continue;
        if (std::find(covered.begin(), covered.end(), route->screenClass) != covered.end())
            continue;
        std::cout << "autoplay: " << route->screenClass << ": in the build but no bundled play "
                  << "script plays it\n";
        ++unplayed;
    }
    // Unplayed activities count as played but not finished. With 9 scripts all finished and 1
    // screen uncovered, the line reads 9 of 10 and the result is 1.
    played += unplayed;
    std::cout << "autoplay: " << finished << " of " << played << " activities reached their end\n"
              << automation::summaryLine(total) << std::endl;
    if (total.error) return 2;
    // The test for more than zero keeps a run in which every script was skipped from passing as 0
    // of 0.
    return played > 0 && finished == played ? 0 : 1;
}

}  // namespace run
