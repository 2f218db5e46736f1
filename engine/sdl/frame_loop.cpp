/*
 * Drives the game from one thread: drain SDL's events, then pace and run a single director frame,
 * until quit, the director's end or a false from the hook. An InputTranslator turns events into
 * queued touches and window signals, which the loop acts on before the next frame. FramePacer
 * measures dt at beginFrame and sleeps in endFrame, so the two calls must bracket the frame in
 * that order.
 */
#include "engine/sdl/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

namespace eng::sdl {

double FramePacer::beginFrame() {
    const auto now = time_.now();
    // The first frame, or the first after resetClock, has no earlier time to subtract, so it gets
    // one nominal interval.
    double dt = started_ ? std::chrono::duration<double>(now - last_).count() : interval_;
    started_ = true;
    last_ = start_ = now;
    return std::clamp(dt, 0.0, kMaxFrameDt);
}

void FramePacer::endFrame() {
    const auto due = start_ + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(interval_));
    const auto now = time_.now();
    // A frame that took nearly the whole interval was paced by the display already; sleeping on
    // top of that would skip refreshes.
    const auto took = std::chrono::duration<double>(now - start_).count();
    // At 1/60 s the limit is 15 ms: a 5 ms frame sleeps until 16.7 ms after its start, a 15.5 ms
    // frame does not sleep.
    if (took < interval_ * 0.9 && now < due) {
        time_.sleepUntil(due);
        ++sleeps_;
    }
}

void FramePacer::resetClock() {
    started_ = false;
}

void runGameLoop(Director& director, Window& window, AppDelegate& app, const LoopHooks& hooks) {
    InputTranslator input;
    FramePacer pacer(director.animationInterval() > 0 ? director.animationInterval() : 1.0 / 60);
    bool quit = false;
    auto onEvent = [&](const SDL_Event& e) {
        switch (input.handle(e, director, window.windowSize())) {
            case WindowSignal::Quit:
                quit = true;
                break;
            case WindowSignal::Background:
                input.cancelAll(director);
                app.applicationDidEnterBackground();
                break;
            case WindowSignal::Foreground:
                app.applicationWillEnterForeground();
                pacer.resetClock();
                break;
            case WindowSignal::ToggleFullscreen:
                window.toggleFullscreen();
                break;
            case WindowSignal::None:
                break;
        }
    };
    while (!quit && !director.isEnded() && (!hooks.keepGoing || hooks.keepGoing())) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) onEvent(e);
        if (quit) break;
        // The 250 ms limit lets the loop condition be checked again even when no event comes.
        if (!director.isAnimating()) {
            // In the background nothing runs: sleep until the window has something to say.
            if (SDL_WaitEventTimeout(&e, 250)) onEvent(e);
            pacer.resetClock();
            continue;
        }
        pacer.setInterval(director.animationInterval() > 0 ? director.animationInterval()
                                                           : 1.0 / 60);
        const double dt = pacer.beginFrame();
        director.frame(dt);
        pacer.endFrame();
    }
}

// Events other than quit and F11 are discarded, and the queue is drained even after a quit.
bool pumpWindowEvents(Window& window) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
            window.toggleFullscreen();
    }
    return open;
}

}  // namespace eng::sdl
