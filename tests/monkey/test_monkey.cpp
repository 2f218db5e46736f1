// The monkey: plays every screen the way a toddler does, with a seeded stream of odd input (the
// Toddler of automation/monkey.h) and checks after every step that the game still stands. Seeds
// are fixed and the game time is bounded, so a run is the same every time and always ends.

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
#include "automation/monkey.h"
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
        : seed_(seed), startClass_(std::move(startClass)), toddler_(seed) {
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

    // One random act of the child.
    std::string oneStep() {
        ++steps_;
        const automation::Toddler::Act act = toddler_.act(*d_);
        tick(act.frames);
        return act.what;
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
    automation::Toddler toddler_;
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
