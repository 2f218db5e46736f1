#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/sdl/frame_loop.h"

namespace {

using Clock = eng::sdl::FramePacer::Clock;
using std::chrono::microseconds;

// A clock that moves only when the test (or the pacer's sleep) moves it.
struct FakeTime {
    Clock::time_point now{};
    std::vector<Clock::duration> sleeps;  // how long each sleep was, from when it was asked
    void pass(double seconds) {
        now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
    eng::sdl::FramePacer::TimeSource source() {
        return {[this] { return now; },
                [this](Clock::time_point until) {
                    sleeps.push_back(until - now);
                    now = until;
                }};
    }
};

// A stall (a message box, a slow disk) must not hand the game a long dt: timers would burst. The
// cap is a thirtieth of a second; anything shorter is the real time.
TEST(FramePacer, DtIsTheRealTimeCappedAtAThirtiethAndAwayTimeIsForgotten) {
    FakeTime t;
    eng::sdl::FramePacer pacer(1.0 / 60, t.source());
    EXPECT_DOUBLE_EQ(pacer.beginFrame(), 1.0 / 60);  // the first frame: one interval
    const struct {
        double passed, dt;
    } frames[] = {{0.020, 0.020}, {1.0 / 30, 1.0 / 30}, {0.034, 1.0 / 30}, {0.5, 1.0 / 30}};
    for (const auto& f : frames) {
        t.pass(f.passed);
        EXPECT_NEAR(pacer.beginFrame(), f.dt, 1e-9) << f.passed << " s passed";
    }
    t.pass(10);
    pacer.resetClock();  // back from the background
    EXPECT_DOUBLE_EQ(pacer.beginFrame(), 1.0 / 60);
}

// Without vsync a quick frame sleeps out its interval instead of spinning into the next one; a
// frame that took 90 % of the interval or more was paced by the display already and does not.
TEST(FramePacer, AQuickFrameSleepsOutItsIntervalASlowOneDoesNot) {
    FakeTime t;
    eng::sdl::FramePacer pacer(0.05, t.source());
    const struct {
        double took;
        bool sleeps;
    } frames[] = {{0.010, true}, {0.044, true}, {0.046, false}, {0.060, false}};
    for (const auto& f : frames) {
        pacer.beginFrame();
        t.pass(f.took);
        const size_t before = t.sleeps.size();
        pacer.endFrame();
        ASSERT_EQ(t.sleeps.size(), before + (f.sleeps ? 1 : 0)) << "a frame of " << f.took << " s";
        if (f.sleeps) {
            // It wakes at the interval's end, not a whole interval later.
            EXPECT_NEAR(std::chrono::duration<double>(t.sleeps.back()).count(), 0.05 - f.took,
                        1e-6);
        }
    }
    EXPECT_EQ(pacer.sleeps(), 2);
}

}  // namespace
