#pragma once
// The burst container of celebrating screens: a full-screen layer with no input that plays short
// particle bursts, one pending burst per kind.

#include <memory>
#include <string>

#include "app/screen_of.h"
#include "engine/core/types.h"

class Particle : public app::ScreenOf<Particle> {
  public:
    static constexpr const char* kLevelCompletePlist = "success (7).plist";
    static constexpr const char* kEventPlist = "fruit.plist";
    static constexpr double kBurstSeconds = 0.5;
    bool init() override;

    // Arms a burst of that kind `delay` seconds from now at `position` (container space, which
    // is the screen's). A second request of the same kind while one is pending adds no burst: it
    // only moves the pending one, which still fires at the time first set.
    void showParticle(eng::Vec2 position, bool levelComplete, double delay);

  private:
    void burst(bool levelComplete);

    // The remembered burst position, one per kind so that a pending burst of one kind is not
    // moved by a request of the other.
    eng::Vec2 levelCompletePosition_;
    eng::Vec2 eventPosition_;
};
