#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/sdl/frame_loop.h"

namespace {

// A stall (a message box, a slow disk) must not hand the game a long dt: timers would burst.
TEST(FramePacer, DtIsCappedAtAThirtiethAndAwayTimeIsForgotten) {
    eng::sdl::FramePacer pacer(1.0 / 60);
    EXPECT_DOUBLE_EQ(pacer.beginFrame(), 1.0 / 60);  // the first frame: one interval
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_DOUBLE_EQ(pacer.beginFrame(), eng::sdl::kMaxFrameDt);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    pacer.resetClock();  // back from the background
    EXPECT_DOUBLE_EQ(pacer.beginFrame(), 1.0 / 60);
}

// Without vsync a quick frame sleeps out its interval instead of spinning into the next one.
TEST(FramePacer, AQuickFrameSleepsOutItsIntervalASlowOneDoesNot) {
    eng::sdl::FramePacer pacer(0.05);
    pacer.beginFrame();
    const auto t0 = std::chrono::steady_clock::now();
    pacer.endFrame();
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(45));
    EXPECT_EQ(pacer.sleeps(), 1);
    pacer.beginFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // paced by a display already
    pacer.endFrame();
    EXPECT_EQ(pacer.sleeps(), 1);
}

}  // namespace
