/*
 * Keeps the state of the held mouse button, the fingers down and the background, and uses it to
 * turn a stream of SDL events into consistent engine touches. Touches and back-key releases are
 * queued on the director, while window matters go back to the caller as a signal. Repeated or
 * unmatched events are dropped against that state. The caller runs cancelAll when it gets
 * Background, so that no touch stays open while the app is away.
 */
#include "engine/sdl/input.h"

#include <algorithm>

namespace eng::sdl {

// In an 800 by 600 window, (400, 600) maps to half the design width and y 0, and a y of 0 maps to
// the full design height. A zero window size falls back to the design size, which avoids a
// division by zero.
Vec2 InputTranslator::toDesign(float x, float y, Size window) {
    const float w = window.width > 0 ? window.width : kDesignSize.width;
    const float h = window.height > 0 ? window.height : kDesignSize.height;
    // Exact fit: x and y scale apart; SDL's y runs down, the design space's up.
    return {x * kDesignSize.width / w, (h - y) * kDesignSize.height / h};
}

// The held state is cleared here, so a release that arrives later finds no touch and is ignored: a
// cancelled touch gets no Ended as well. The fingers go out together in one list, the mouse in its
// own.
void InputTranslator::cancelAll(Director& director) {
    if (mouseDown_) {
        mouseDown_ = false;
        director.queueTouches(TouchPhase::Cancelled, {mouse_});
    }
    if (!fingers_.empty()) {
        Touches all;
        for (const Finger& f : fingers_) all.push_back(f.touch);
        fingers_.clear();
        director.queueTouches(TouchPhase::Cancelled, std::move(all));
    }
}

// Expects every event in arrival order, since what one event means depends on the state left by
// those before it.
WindowSignal InputTranslator::handle(const SDL_Event& e, Director& director, Size window) {
    switch (e.type) {
        case SDL_QUIT:
            return WindowSignal::Quit;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                mouseDown_)
                return WindowSignal::None;
            mouseDown_ = true;
            mouse_.id = 0;
            // All three points start equal, so the first move is measured from the press.
            mouse_.location = mouse_.previous = mouse_.start =
                toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window);
            director.queueTouches(TouchPhase::Began, {mouse_});
            return WindowSignal::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return WindowSignal::None;
            // The old location must be saved before the next statement overwrites it.
            mouse_.previous = mouse_.location;
            mouse_.location =
                toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), window);
            director.queueTouches(TouchPhase::Moved, {mouse_});
            return WindowSignal::None;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                return WindowSignal::None;
            mouseDown_ = false;
            mouse_.previous = mouse_.location;
            mouse_.location =
                toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window);
            director.queueTouches(TouchPhase::Ended, {mouse_});
            return WindowSignal::None;
        case SDL_FINGERDOWN: {
            Finger f{e.tfinger.fingerId, {}};
            // Touch ids come from our own counter, apart from SDL's finger ids, which are used
            // just to find the finger again. After 1000000 the counter returns to 1, skipping the
            // mouse's 0.
            f.touch.id = nextTouchId_++;
            if (nextTouchId_ > 1000000) nextTouchId_ = 1;
            // SDL gives finger positions as fractions of the window, so they are scaled up first
            // to share toDesign with the mouse: 0.25 across an 800 wide window is 200.
            f.touch.location = f.touch.previous = f.touch.start =
                toDesign(e.tfinger.x * window.width, e.tfinger.y * window.height, window);
            fingers_.push_back(f);
            director.queueTouches(TouchPhase::Began, {f.touch});
            return WindowSignal::None;
        }
        case SDL_FINGERMOTION: {
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.id == e.tfinger.fingerId; });
            // A finger that cancelAll has already dropped may still move on the screen; it is
            // ignored until it comes down again.
            if (it == fingers_.end()) return WindowSignal::None;
            it->touch.previous = it->touch.location;
            it->touch.location =
                toDesign(e.tfinger.x * window.width, e.tfinger.y * window.height, window);
            // Every finger down, first finger first: a screen takes the first of the list.
            Touches all;
            for (const Finger& f : fingers_) all.push_back(f.touch);
            director.queueTouches(TouchPhase::Moved, std::move(all));
            return WindowSignal::None;
        }
        case SDL_FINGERUP: {
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.id == e.tfinger.fingerId; });
            if (it == fingers_.end()) return WindowSignal::None;
            // Copied out because the erase below invalidates the iterator. The erase also keeps
            // the remaining fingers in the order they came down.
            Touch t = it->touch;
            t.previous = t.location;
            t.location = toDesign(e.tfinger.x * window.width, e.tfinger.y * window.height, window);
            fingers_.erase(it);
            director.queueTouches(TouchPhase::Ended, {t});
            return WindowSignal::None;
        }
        case SDL_KEYDOWN:
            // Holding F11 makes repeated key-down events; skipping them gives one toggle a press.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                return WindowSignal::ToggleFullscreen;
            return WindowSignal::None;
        // Back is sent on release, so a held key counts once.
        case SDL_KEYUP:
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE:
                case SDLK_AC_BACK:
                    director.queueKeyReleased(key::kBack);
                    break;
                default:
                    break;
            }
            return WindowSignal::None;
        case SDL_APP_WILLENTERBACKGROUND:
            // Several events can report the same move to the background; background_ lets the
            // first one through and silences the rest.
            if (background_) return WindowSignal::None;
            background_ = true;
            return WindowSignal::Background;
        case SDL_APP_DIDENTERFOREGROUND:
            if (!background_) return WindowSignal::None;
            background_ = false;
            return WindowSignal::Foreground;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Set before the background_ test, so that minimising a window that had
                    // already lost focus is still remembered. That later minimise returns None, as
                    // the app is in the background already.
                    minimised_ = true;
                    [[fallthrough]];
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (background_) return WindowSignal::None;
                    background_ = true;
                    return WindowSignal::Background;
                case SDL_WINDOWEVENT_RESTORED:
                    // Cleared first, so a restore by itself can bring the app forward. In the
                    // order focus gained, then restored, the first gives None and the second
                    // Foreground.
                    minimised_ = false;
                    [[fallthrough]];
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // A minimised window can get focus back before it shows again: wait for it.
                    if (!background_ || minimised_) return WindowSignal::None;
                    background_ = false;
                    return WindowSignal::Foreground;
                default:
                    return WindowSignal::None;
            }
        default:
            return WindowSignal::None;
    }
}

}  // namespace eng::sdl
