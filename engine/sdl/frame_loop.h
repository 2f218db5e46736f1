#pragma once
// The desktop frame loop: events in, one frame, presented at most once a display refresh.
//
// Pacing: with vsync the present waits for the display. Where it does not (Xvfb, some drivers)
// the loop sleeps out the rest of the frame interval instead of spinning. dt is the real time
// since the last frame, capped at 1/30 s, so a stall (a message box, a slow disk) never fires a
// burst of timers; no time passes while the app is in the background.

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "engine/core/director.h"
#include "engine/sdl/input.h"
#include "engine/sdl/window.h"

namespace eng::sdl {

inline constexpr double kMaxFrameDt = 1.0 / 30;

// Where the pacer reads the time and how it waits: the real clock, or a test's own.
struct PacerTime {
    std::function<std::chrono::steady_clock::time_point()> now = [] {
        return std::chrono::steady_clock::now();
    };
    std::function<void(std::chrono::steady_clock::time_point)> sleepUntil =
        [](std::chrono::steady_clock::time_point t) { std::this_thread::sleep_until(t); };
};

// Sleeps out what is left of a frame interval, unless the frame already took about that long
// (a present that waited for the display).
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    using TimeSource = PacerTime;
    explicit FramePacer(double interval, TimeSource time = {})
        : interval_(interval), time_(std::move(time)) {}
    // Marks the start of a frame; returns its dt (real time since the last, capped).
    double beginFrame();
    // After the frame has been presented.
    void endFrame();
    // Forget the time spent away (background): the next dt starts from now.
    void resetClock();
    void setInterval(double s) { interval_ = s; }
    int sleeps() const { return sleeps_; }

  private:
    double interval_;
    TimeSource time_;
    Clock::time_point last_{};
    Clock::time_point start_{};
    bool started_ = false;
    int sleeps_ = 0;
};

struct LoopHooks {
    std::function<bool()> keepGoing;  // optional: false stops the loop (benchmarks)
};

// Runs until the game ends or the window is closed. Background and foreground go to `app`.
void runGameLoop(Director& director, Window& window, AppDelegate& app, const LoopHooks& hooks);

// One pass over the waiting events (a scripted run in a window keeps the window alive with it;
// input from the person is not played into the game then). Returns false when the window was
// closed.
bool pumpWindowEvents(Window& window);

}  // namespace eng::sdl
