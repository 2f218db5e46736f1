#pragma once
// Input events. Touch listeners are "all at once": each gets the whole list of touches of an
// event. Every listener of the running scene gets the event, topmost node first (reverse draw
// order); no listener swallows. Listeners added (or set anew) during a dispatch wait for the next
// event; one cleared, replaced or whose node leaves the scene during a dispatch gets nothing more.

#include <functional>
#include <vector>

#include "engine/core/types.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;
    Vec2 location;  // design space
    Vec2 previous;  // last location of this touch
    Vec2 start;     // where it began
};

using Touches = std::vector<Touch>;

struct TouchListener {
    std::function<void(const Touches&)> began;
    std::function<void(const Touches&)> moved;
    std::function<void(const Touches&)> ended;
    std::function<void(const Touches&)> cancelled;
};

namespace key {
inline constexpr int kBack = 6;  // back key / Escape / Backspace
inline constexpr int kMenu = 15;
}  // namespace key

// Key-released listener: gets the key code.
using KeyListener = std::function<void(int keyCode)>;

}  // namespace eng
