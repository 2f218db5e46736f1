#pragma once
// Turns SDL's events into the engine's: the mouse is one finger (began on a button press, moved
// while held, ended on release), real touches are every finger (first finger down listed
// first), Escape / Backspace / the Android back key are the back key (code 6), F11 asks for full
// screen, and losing focus or being minimised sends the app to the background.

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/director.h"
#include "engine/core/event.h"

namespace eng::sdl {

enum class WindowSignal { None, Quit, Background, Foreground, ToggleFullscreen };

class InputTranslator {
  public:
    // Queues the engine events of `e` on `director` and says what the window itself must do.
    // `window` is the window's size in window coordinates (mouse positions come in those).
    WindowSignal handle(const SDL_Event& e, Director& director, Size window);

    // A finger still down when the app leaves the foreground would stay down for ever: this
    // cancels every touch in progress.
    void cancelAll(Director& director);

    bool mouseDown() const { return mouseDown_; }
    int fingersDown() const { return static_cast<int>(fingers_.size()); }

  private:
    struct Finger {
        SDL_FingerID id;
        Touch touch;
    };
    static Vec2 toDesign(float x, float y, Size window);

    bool mouseDown_ = false;
    Touch mouse_;
    std::vector<Finger> fingers_;  // in the order they came down
    int nextTouchId_ = 1;          // 0 is the mouse
    bool minimised_ = false;
    bool background_ = false;
};

}  // namespace eng::sdl
