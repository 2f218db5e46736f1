#pragma once
// The pointing-hand overlay: a transparent layer whose hand glides from an item to where it must
// go, over and over, until the screen hides it. No input of its own.

#include <memory>
#include <string>

#include "app/screen_of.h"
#include "engine/core/sprite.h"
#include "engine/core/types.h"

class Hint : public app::ScreenOf<Hint> {
  public:
    static constexpr eng::Vec2 kParked{100000, 100000};
    static constexpr int kRepeats = 1000000;
    static constexpr double kGlideSeconds = 2.0;
    bool init() override;

    // Waits `delay`, jumps to `from`, then glides to `to` and jumps back, again and again.
    // Added alongside whatever the hand already runs: callers hide first.
    void OneWayHint(double delay, eng::Vec2 from, eng::Vec2 to);
    // Stops every action of the hand and parks it off-screen.
    void HideHandHint();

    eng::Sprite* handSprite = nullptr;
};
