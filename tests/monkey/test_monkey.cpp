// The monkey: plays every screen the way a toddler does, with a seeded stream of odd input (taps
// anywhere, drags off the screen, several fingers, touches that end without ever beginning, the
// back key, the app sent away mid-drag, a sprite hammered with quick taps) and checks after every
// step that the game still stands. Seeds are fixed and the game time is bounded, so a run is the
// same every time and always ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/screen_registry.h"
#include "automation/driver.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "main/game_hooks.h"
#include "menus/exit_popup.h"
#include "menus/setting_penal.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

automation::DriverOptions options(uint64_t seed) {
    automation::DriverOptions o;
    o.assetRoots = {GF_ASSET_DIR};
    o.seed = seed;
    return o;
}

class Monkey {
  public:
    Monkey(uint64_t seed, std::string startClass)
        : seed_(seed), startClass_(std::move(startClass)), rng_(seed) {
        boot();
    }

    // Plays until `gameSeconds` of game time have passed. Every step is followed by the checks;
    // the first broken invariant stops the run with the step that broke it.
    void play(double gameSeconds) {
        while (gameTime_ < gameSeconds && !::testing::Test::HasFatalFailure()) {
            std::string what = oneStep();
            log_.push_back(what);
            if (log_.size() > 12) log_.erase(log_.begin());
            check(what);
            if (!d_->ended()) visited_.insert(d_->screen());
        }
        settleAndCheck();
    }

    int relaunches() const { return relaunches_; }
    int steps() const { return steps_; }
    const std::set<std::string>& visited() const { return visited_; }

  private:
    // A fresh game: the main menu for a play-through, else the screen started directly.
    void boot() {
        d_.reset();
        d_ = std::make_unique<automation::Driver>(gameHooks(), options(seed_ + relaunches_));
        d_->launch();
        if (!startClass_.empty()) d_->start(startClass_);
        d_->frames(1);
        tick(1);
    }

    void tick(int frames) { gameTime_ += frames * kFrame; }

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // Mostly on the screen, sometimes well off it on any side.
    eng::Vec2 anywhere() {
        if (chance(0.15))
            return {static_cast<float>(uniform(-600, 1700)),
                    static_cast<float>(uniform(-500, 1300))};
        return {static_cast<float>(uniform(0, 1023)), static_cast<float>(uniform(0, 767))};
    }

    // The centre of a drawn sprite, picked at random: where a child's finger goes first.
    eng::Vec2 spritePoint() {
        std::vector<eng::Vec2> points;
        if (eng::Scene* scene = d_->director().runningScene()) collect(scene, points);
        if (points.empty()) return anywhere();
        return points[static_cast<size_t>(uniform(0, static_cast<int>(points.size()) - 1))];
    }

    static void collect(eng::Node* node, std::vector<eng::Vec2>& points) {
        if (!node->imageName().empty() && automation::Driver::isDrawn(*node)) {
            const eng::Rect box = node->worldBoundingBox();
            points.push_back({box.midX(), box.midY()});
        }
        for (eng::Node* child : node->children()) collect(child, points);
    }

    eng::Vec2 target() { return chance(0.6) ? spritePoint() : anywhere(); }

    std::vector<eng::Vec2> fingers(int n) {
        std::vector<eng::Vec2> pts;
        for (int i = 0; i < n; ++i) pts.push_back(target());
        return pts;
    }

    static std::string at(eng::Vec2 p) {
        std::ostringstream s;
        s << p.x << "," << p.y;
        return s.str();
    }

    // One random act of the child (each runs at least one frame, except background/foreground,
    // which are always followed by frames here).
    std::string oneStep() {
        ++steps_;
        automation::Driver& d = *d_;
        const int kind = uniform(0, 19);
        switch (kind) {
            case 0:
            case 1: {
                const eng::Vec2 p = target();
                d.tap(p);
                tick(2);
                return "tap " + at(p);
            }
            case 2: {
                const eng::Vec2 p = spritePoint();
                const int n = uniform(3, 12);
                for (int i = 0; i < n && !d.ended(); ++i) d.tap(p);
                tick(2 * n);
                return "quick taps x" + std::to_string(n) + " " + at(p);
            }
            case 3:
            case 4: {
                const eng::Vec2 a = target(), b = anywhere();
                const int n = uniform(0, 40);
                d.drag(a, b, n);
                tick(n + 2);
                return "drag " + at(a) + " -> " + at(b) + " in " + std::to_string(n);
            }
            case 5: {
                // A drag that leaves the screen and ends out there.
                const eng::Vec2 a = spritePoint();
                const eng::Vec2 b{
                    static_cast<float>(chance(0.5) ? uniform(-900, -1) : uniform(1025, 2200)),
                    static_cast<float>(chance(0.5) ? uniform(-900, -1) : uniform(769, 1800))};
                const int n = uniform(5, 30);
                d.drag(a, b, n);
                tick(n + 2);
                return "drag off " + at(a) + " -> " + at(b);
            }
            case 6: {
                const int n = uniform(2, 5);
                const auto pts = fingers(n);
                d.touches(eng::TouchPhase::Began, pts);
                int frames = 1;
                const int moves = uniform(0, 8);
                auto moved = pts;
                for (int i = 0; i < moves && !d.ended(); ++i) {
                    for (auto& p : moved) p = {p.x + uniform(-80, 80), p.y + uniform(-80, 80)};
                    d.touches(eng::TouchPhase::Moved, moved);
                    ++frames;
                }
                if (!d.ended())
                    d.touches(chance(0.3) ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended,
                              moved);
                tick(frames + 1);
                return std::to_string(n) + " fingers, " + std::to_string(moves) + " moves";
            }
            case 7: {
                const eng::Vec2 p = target();
                d.press(p);
                d.move({p.x + uniform(-50, 50), p.y + uniform(-50, 50)});
                d.cancel(p);
                tick(3);
                return "press, move, cancel " + at(p);
            }
            case 8: {
                const eng::Vec2 p = target();
                d.move(p);
                tick(1);
                return "move with no began " + at(p);
            }
            case 9: {
                const eng::Vec2 p = target();
                if (chance(0.5)) {
                    d.release(p);
                    tick(1);
                    return "ended with no began " + at(p);
                }
                d.touches(eng::TouchPhase::Ended, fingers(uniform(2, 5)));
                tick(1);
                return "several ended with no began";
            }
            case 10: {
                d.keyBack();
                tick(1);
                return "back";
            }
            case 11: {
                // Sent away in the middle of a drag; the finger comes up while the app is away or
                // after it is back.
                const eng::Vec2 p = target();
                d.press(p);
                d.move({p.x + 40, p.y + 30});
                d.background();
                const int away = uniform(0, 30);
                const bool upWhileAway = chance(0.5);
                if (upWhileAway) d.release({p.x + 60, p.y + 40});
                d.frames(away);
                d.foreground();
                if (!upWhileAway) {
                    d.move({p.x + 80, p.y + 50});
                    d.release({p.x + 90, p.y + 60});
                }
                tick(away + 4);
                return "away mid-drag for " + std::to_string(away) + " frames";
            }
            case 12: {
                const eng::Vec2 p = target();
                const int hold = uniform(30, 240);
                d.press(p);
                d.frames(hold);
                d.release(p);
                tick(hold + 2);
                return "long press " + at(p);
            }
            case 13: {
                // A finger that presses again before it ever came up.
                const eng::Vec2 a = target(), b = target();
                d.press(a);
                d.press(b);
                d.release(b);
                tick(3);
                return "began twice " + at(a) + " " + at(b);
            }
            case 14: {
                // The back key while a finger is still dragging.
                const eng::Vec2 p = spritePoint();
                d.press(p);
                d.move({p.x + uniform(-100, 100), p.y + uniform(-100, 100)});
                d.keyBack();
                const eng::Vec2 q = anywhere();
                d.move(q);
                d.release(q);
                tick(5);
                return "back mid-drag " + at(p) + " -> " + at(q);
            }
            case 15: {
                // Edges and corners, where a box test is off by one if anywhere.
                const float xs[] = {0, 1, 1023, 1024};
                const float ys[] = {0, 1, 767, 768};
                const eng::Vec2 p{xs[uniform(0, 3)], ys[uniform(0, 3)]};
                d.tap(p);
                tick(2);
                return "edge tap " + at(p);
            }
            case 16:
            case 17: {
                // One picture carried onto another: how a child tries everything on everything,
                // and what moves an activity on.
                const eng::Vec2 a = spritePoint(), b = spritePoint();
                const int n = uniform(2, 20);
                d.drag(a, b, n);
                tick(n + 2);
                return "sprite onto sprite " + at(a) + " -> " + at(b);
            }
            default: {
                const int n = uniform(1, 150);
                d.frames(n);
                tick(n);
                return "wait " + std::to_string(n) + " frames";
            }
        }
    }

    void check(const std::string& what) {
        automation::Driver& d = *d_;
        if (d.ended()) {
            // Only the quit popup's yes (or a corner button leaving for the store) ends the game;
            // the child starts it again.
            ++relaunches_;
            boot();
            return;
        }
        ASSERT_NE(d.director().runningScene(), nullptr)
            << "no running scene after: " << what << trail();
        ASSERT_FALSE(d.screen().empty()) << "an empty scene runs after: " << what << trail();
    }

    // Left alone for a while, the game must take input again: nothing may stay switched off or
    // gated by a popup or loading screen that is no longer there.
    void settleAndCheck() {
        if (::testing::Test::HasFatalFailure()) return;
        automation::Driver& d = *d_;
        d.wait(12);
        if (d.ended()) return;
        EXPECT_TRUE(d.director().isInputEnabled())
            << "input stays off on " << d.screen() << trail();
        if (isExitShow || isEndPopShow) {
            EXPECT_GT(d.layerCount("ExitPopoupView"), 0)
                << "a popup flag is up with no popup on " << d.screen() << trail();
        }
        if (isLoadingScreen) {
            EXPECT_GT(d.layerCount("LoadingScreen"), 0)
                << "the loading flag is up with no loading screen on " << d.screen() << trail();
        }
        goHomeCheck();
    }

    template <class T>
    T* findNode() const {
        T* found = nullptr;
        if (eng::Scene* scene = d_->director().runningScene()) search<T>(scene, found);
        return found;
    }
    template <class T>
    static void search(eng::Node* node, T*& found) {
        if (found) return;
        if (auto* typed = dynamic_cast<T*>(node)) {
            found = typed;
            return;
        }
        for (eng::Node* child : node->children()) search<T>(child, found);
    }

    static eng::Vec2 centre(const eng::Node* node) {
        const eng::Rect box = node->worldBoundingBox();
        return {box.midX(), box.midY()};
    }

    // Whatever the monkey did, a child on an activity screen can still go home through the
    // settings panel: answer no to an open next-activity popup, slide the panel out, tap home.
    void goHomeCheck() {
        if (::testing::Test::HasFailure() || d_->ended()) return;
        automation::Driver& d = *d_;
        if (findNode<setting_penal>() == nullptr) return;
        if (ExitPopoupView* popup = findNode<ExitPopoupView>(); popup && isExitShow) {
            d.tap(centre(popup->noButton));
            d.wait(1);
        }
        // A loading screen counting down moves on by itself; where it goes is its own test's.
        if (isLoadingScreen) return;
        setting_penal* panel = findNode<setting_penal>();
        if (panel == nullptr) return;
        if (panel->settingButtons[1]->tag() != setting_penal::kTagActive) {
            d.tap(centre(panel->settingButtons[0]));
            d.wait(1);
        }
        d.tap(centre(panel->settingButtons[1]));
        d.wait(1);
        EXPECT_EQ(d.screen(), "MainScreen") << "the settings panel's home does nothing" << trail();
    }

    std::string trail() const {
        std::string s = "\n  seed " + std::to_string(seed_) + ", start '" + startClass_ +
                        "', step " + std::to_string(steps_) + ", last steps:";
        for (const auto& l : log_) s += "\n    " + l;
        return s;
    }

    uint64_t seed_;
    std::string startClass_;
    std::mt19937_64 rng_;
    std::unique_ptr<automation::Driver> d_;
    std::vector<std::string> log_;
    double gameTime_ = 0;
    int relaunches_ = 0;
    int steps_ = 0;
    std::set<std::string> visited_;
};

std::vector<std::string> screenClasses() {
    registerAllScreens();
    return app::ScreenRegistry::instance().names();
}

// The committed run uses fixed seeds. GF_MONKEY_SEED=N shifts every seed by N, to hunt with
// fresh streams by hand; a fault found that way gets its own regression test.
uint64_t seedShift() {
    const char* v = std::getenv("GF_MONKEY_SEED");
    return v ? std::strtoull(v, nullptr, 10) : 0;
}

constexpr uint64_t kSeeds[] = {1, 2, 3};
constexpr double kSecondsPerScreen = 60;

TEST(Monkey, EveryScreenSurvivesAToddler) {
    const auto classes = screenClasses();
    ASSERT_FALSE(classes.empty());
    for (const std::string& cls : classes) {
        for (uint64_t seed : kSeeds) {
            SCOPED_TRACE("screen " + cls + ", seed " + std::to_string(seed));
            Monkey m(seed + seedShift(), cls);
            m.play(kSecondsPerScreen);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(Monkey, PlayThroughFromTheMainMenuSurvivesAToddler) {
    for (uint64_t seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Monkey m(seed + seedShift(), "");
        m.play(120);
        if (HasFatalFailure()) return;
        std::string seen;
        for (const auto& s : m.visited()) seen += " " + s;
        std::cout << "seed " << seed + seedShift() << ": " << m.steps() << " steps, "
                  << m.relaunches() << " relaunches, screens" << seen << "\n";
        // A toddler does get past the main menu; a run stuck there tests nothing else.
        EXPECT_GT(m.visited().size(), 1u) << seen;
    }
}

}  // namespace
