#pragma once
// The pointing-hand overlay: a transparent layer whose hand glides from an item to where it must
// go, over and over, until the screen hides it. No input of its own.

#include <memory>
#include <string>

#include "app/screen.h"
#include "engine/core/sprite.h"
#include "engine/core/types.h"

class Hint : public app::Screen {
  public:
    static constexpr eng::Vec2 kParked{100000, 100000};
    static constexpr int kRepeats = 1000000;
    static constexpr double kGlideSeconds = 2.0;

    static std::unique_ptr<Hint> create() { return app::createScreen<Hint>(); }
    static std::unique_ptr<eng::Scene> scene() { return app::makeScene<Hint>(); }
    std::string className() const override { return "Hint"; }
    bool init() override;

    // Waits `delay`, jumps to `from`, then glides to `to` and jumps back, again and again.
    // Added alongside whatever the hand already runs: callers hide first.
    void OneWayHint(double delay, eng::Vec2 from, eng::Vec2 to);
    // Stops every action of the hand and parks it off-screen.
    void HideHandHint();

    eng::Sprite* handSprite = nullptr;
};
