// glimmerfete --monkey N: a toddler let loose on every screen. Each registered screen (or layer
// laid over one: the loading screen, the popups, the settings panel) is reached the way a child
// gets there, from a fresh launch at the main menu: by the shortest prefix of a bundled play
// script that arrives there, else by the first seeded monkey walk that does. Then
// its share of the N events is played on it, with the checks a parent would make: the game still
// runs a screen, its clock still advances, and input is never off for more than 30 s of game
// time. A crash or a sanitizer report names the seed and the event on its way out.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "automation/monkey.h"
#include "automation/script.h"
#include "automation/script_runner.h"
#include "main/game_hooks.h"
#include "main/run.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define GF_HAS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define GF_HAS_SANITIZER 1
#endif
#endif

namespace run {
namespace {

constexpr double kMaxInputOffSeconds = 30;
// Monkey walks tried from the main menu for a screen no script reaches, and their length.
constexpr int kExploreWalks = 24;
constexpr int kExploreActs = 400;

// Where the run is, kept ready for the last words of a crash (no allocation in a handler).
char gWhere[512] = "monkey: not started\n";

void sayWhere() {
    const ssize_t ignored = ::write(STDERR_FILENO, gWhere, std::strlen(gWhere));
    (void)ignored;
}

void onFatalSignal(int sig) {
    sayWhere();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Under the sanitizers their own handlers report the faults they catch (with the stack) and then
// call us; an abort or an illegal instruction they leave alone, so those still come to us, as
// every fatal signal does elsewhere.
void installLastWords() {
#ifdef GF_HAS_SANITIZER
    __sanitizer_set_death_callback(sayWhere);
    for (int sig : {SIGABRT, SIGILL}) ::signal(sig, onFatalSignal);
#else
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) ::signal(sig, onFatalSignal);
#endif
}

// How a screen is reached from a fresh launch.
struct Route {
    enum Kind { Launch, Script, Walk, Direct } kind = Direct;
    automation::Script script;  // Script: its first `length` commands
    uint64_t walkSeed = 0;      // Walk: the toddler's seed, `length` acts
    int length = 0;
    std::string text() const {
        switch (kind) {
            case Launch:
                return "the launch";
            case Script:
                return std::filesystem::path(script.file).filename().string() + ", " +
                       std::to_string(length) + " commands";
            case Walk:
                return "monkey walk " + std::to_string(walkSeed) + ", " + std::to_string(length) +
                       " acts";
            case Direct:
                break;
        }
        return "NOT reached by navigation: started directly";
    }
};

std::unique_ptr<automation::Driver> launch(const Plan& plan) {
    automation::DriverOptions o;
    o.dataDir = plan.dataDir;
    o.assetRoots = plan.assetRoots;
    o.seed = plan.seed;
    auto d = std::make_unique<automation::Driver>(gameHooks(), o);
    d->launch();
    return d;
}

bool isThere(const automation::Driver& d, const std::string& screenClass) {
    return d.screen() == screenClass || d.layerCount(screenClass) > 0;
}

uint64_t walkSeed(uint64_t seed, int k) {
    return seed * 1000003u + static_cast<uint64_t>(k);
}

class RouteFinder {
  public:
    RouteFinder(const Plan& plan, std::vector<std::string> screens)
        : plan_(plan), screens_(std::move(screens)) {}

    std::map<std::string, Route> find() {
        {
            auto d = launch(plan_);
            Route r;
            r.kind = Route::Launch;
            offer(*d, r);
        }
        byScripts();
        byWalks();
        for (const std::string& s : screens_) routes_.try_emplace(s, Route{});
        return routes_;
    }

  private:
    bool missing() const {
        for (const std::string& s : screens_)
            if (!routes_.count(s)) return true;
        return false;
    }
    // The running screen, and every registered class laid over it (the loading screen, the
    // popups, the settings panel): each is there for the child to play with.
    void offer(const automation::Driver& d, const Route& r) {
        if (d.ended()) return;
        const std::string screen = d.screen();
        if (!screen.empty() && !routes_.count(screen)) routes_[screen] = r;
        for (const std::string& s : screens_)
            if (!routes_.count(s) && isThere(d, s)) routes_[s] = r;
    }

    // Every bundled script the build can play, watched after each command. A `start` jumps
    // without navigating: what follows it is not a route.
    void byScripts() {
        const std::vector<std::filesystem::path> files = automation::playScriptsIn(plan_.scriptDir);
        const auto& registry = app::ScreenRegistry::instance();
        for (const auto& file : files) {
            if (!missing()) return;
            bool playable = true;
            for (const std::string& cls : scriptNeeds(file)) playable &= registry.has(cls);
            if (!playable) continue;
            automation::Script script;
            try {
                script = automation::loadScript(file.string());
            } catch (const automation::ScriptError&) {
                continue;  // autoplay reports it
            }
            auto d = launch(plan_);
            int done = 0;
            bool jumped = false;
            automation::RunOptions ro;
            ro.outputDir = std::filesystem::temp_directory_path();
            ro.afterCommand = [&](automation::Driver& driver) {
                jumped |= script.commands[done].op == automation::Op::Start;
                ++done;
                if (jumped) return;
                Route r;
                r.kind = Route::Script;
                r.script = script;
                r.script.commands.resize(done);
                r.length = done;
                offer(driver, r);
            };
            std::ostringstream quiet;
            automation::runScript(*d, script, quiet, ro);
        }
    }

    // Seeded toddler walks from the main menu, for screens no script reaches.
    void byWalks() {
        for (int k = 1; k <= kExploreWalks && missing(); ++k) {
            auto d = launch(plan_);
            automation::Toddler toddler(walkSeed(plan_.seed, k));
            for (int n = 1; n <= kExploreActs && !d->ended(); ++n) {
                toddler.act(*d);
                if (d->ended()) break;
                Route r;
                r.kind = Route::Walk;
                r.walkSeed = walkSeed(plan_.seed, k);
                r.length = n;
                offer(*d, r);
            }
        }
    }

    const Plan& plan_;
    std::vector<std::string> screens_;
    std::map<std::string, Route> routes_;
};

// A fresh launch taken along the route. False when it did not arrive (then the screen is started
// directly, and the run says so).
bool travel(automation::Driver& d, const std::string& screen, const Route& route) {
    if (route.kind == Route::Script) {
        std::ostringstream quiet;
        automation::RunOptions ro;
        ro.outputDir = std::filesystem::temp_directory_path();
        automation::runScript(d, route.script, quiet, ro);
    } else if (route.kind == Route::Walk) {
        automation::Toddler toddler(route.walkSeed);
        for (int n = 0; n < route.length && !d.ended(); ++n) toddler.act(d);
    }
    return !d.ended() && isThere(d, screen);
}

class MonkeyRun {
  public:
    MonkeyRun(const Plan& plan, std::map<std::string, Route> routes)
        : plan_(plan), routes_(std::move(routes)) {}

    int play(long events) {
        const auto started = std::chrono::steady_clock::now();
        const long perScreen = events / static_cast<long>(routes_.size());
        long extra = events % static_cast<long>(routes_.size());
        int index = 0;
        for (const auto& [screen, route] : routes_) {
            const long share = perScreen + (extra-- > 0 ? 1 : 0);
            if (!onScreen(screen, route, index++, share)) return 1;
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf(
            "monkey: %ld events over %zu screens, %.0f s of game time, %d relaunches, %d "
            "screens not reached by navigation, seed %llu: no failure (%.1f s)\n",
            event_, routes_.size(), gameSeconds_, relaunches_, direct_,
            static_cast<unsigned long long>(plan_.seed), wall);
        return 0;
    }

  private:
    std::unique_ptr<automation::Driver> arrive(const std::string& screen, const Route& route) {
        auto d = launch(plan_);
        if (route.kind == Route::Direct || !travel(*d, screen, route)) {
            d = launch(plan_);
            d->start(screen);
            d->frames(1);
        }
        return d;
    }

    bool onScreen(const std::string& screen, const Route& route, int index, long share) {
        if (route.kind == Route::Direct) ++direct_;
        std::printf("monkey: %-18s %ld events, reached by %s\n", screen.c_str(), share,
                    route.text().c_str());
        std::fflush(stdout);
        automation::Toddler toddler(plan_.seed * 7919u + static_cast<uint64_t>(index) + 1);
        trail_.clear();
        try {
            auto d = arrive(screen, route);
            double inputOffSince = -1;
            for (long e = 0; e < share; ++e) {
                ++event_;
                std::snprintf(gWhere, sizeof gWhere,
                              "monkey: died at event %ld (seed %llu, screen %s, now on %s); "
                              "replay: glimmerfete --monkey N --seed %llu\n",
                              event_, static_cast<unsigned long long>(plan_.seed), screen.c_str(),
                              d->screen().c_str(), static_cast<unsigned long long>(plan_.seed));
                const double before = d->director().time();
                const automation::Toddler::Act act = toddler.act(*d);
                trail_.push_back(act.what);
                if (trail_.size() > 12) trail_.pop_front();
                if (d->ended()) {
                    // The quit popup's yes (or a store link) ends the game: the child opens it
                    // again and goes back there.
                    ++relaunches_;
                    d = arrive(screen, route);
                    inputOffSince = -1;
                    continue;
                }
                const double now = d->director().time();
                gameSeconds_ += now - before;
                if (d->director().runningScene() == nullptr || d->screen().empty())
                    return fail(screen, "no screen runs");
                if (act.frames > 0 && !(now > before))
                    return fail(screen, "the game stopped advancing (its clock stands still)");
                if (d->director().isInputEnabled()) {
                    inputOffSince = -1;
                } else if (inputOffSince < 0) {
                    inputOffSince = now;
                } else if (now - inputOffSince > kMaxInputOffSeconds) {
                    return fail(screen, "input has been off for more than 30 s of game time on " +
                                            d->screen());
                }
            }
        } catch (const std::exception& e) {
            return fail(screen, std::string("the game threw: ") + e.what());
        }
        return true;
    }

    bool fail(const std::string& screen, const std::string& why) {
        std::printf("monkey: FAILED at event %ld (seed %llu, screen %s): %s\n", event_,
                    static_cast<unsigned long long>(plan_.seed), screen.c_str(), why.c_str());
        std::printf("monkey: the last acts:\n");
        for (const std::string& a : trail_) std::printf("    %s\n", a.c_str());
        std::printf("monkey: replay with the same N and --seed %llu\n",
                    static_cast<unsigned long long>(plan_.seed));
        return false;
    }

    const Plan& plan_;
    std::map<std::string, Route> routes_;
    std::deque<std::string> trail_;
    long event_ = 0;
    double gameSeconds_ = 0;
    int relaunches_ = 0;
    int direct_ = 0;
};

}  // namespace

int monkey(const Plan& plan) {
    installLastWords();
    registerAllScreens();
    const std::vector<std::string> screens = app::ScreenRegistry::instance().names();
    if (screens.empty()) {
        std::printf("monkey: no screens registered\n");
        return 1;
    }
    std::map<std::string, Route> routes;
    try {
        routes = RouteFinder(plan, screens).find();
    } catch (const std::exception& e) {
        std::printf("monkey: FAILED while finding the way to the screens: %s\n", e.what());
        return 1;
    }
    // A screen reached on the way that is not registered (none should be) is left out.
    for (auto it = routes.begin(); it != routes.end();)
        it = app::ScreenRegistry::instance().has(it->first) ? std::next(it) : routes.erase(it);
    return MonkeyRun(plan, std::move(routes)).play(plan.options.monkeyEvents);
}

}  // namespace run
