#pragma once
// A bare activity-like screen for the frame tests: it counts what reaches its handlers and
// remembers the first touch it was given.

#include <string>

#include "app/screen.h"
#include "app/screen_registry.h"
#include "automation/driver.h"
#include "engine/core/director.h"

class ProbeScreen : public app::Screen {
  public:
    std::string className() const override { return "ProbeScreen"; }
    bool init() override {
        if (!beginFrame(false)) return false;
        endFrame(app::TouchGate::Activity);
        return true;
    }
    int began = 0, moved = 0, ended = 0;
    eng::Vec2 firstBegan;

    using Screen::hits;

  protected:
    void onTouchesBegan(const eng::Touches& t) override {
        ++began;
        firstBegan = firstTouch(t);
    }
    void onTouchesMoved(const eng::Touches&) override { ++moved; }
    void onTouchesEnded(const eng::Touches&) override { ++ended; }
};

inline void registerProbeScreen() {
    app::ScreenRegistry::instance().add("ProbeScreen",
                                        [] { return app::makeScene<ProbeScreen>(); });
}
