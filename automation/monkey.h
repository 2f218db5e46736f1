#pragma once
// A toddler's hands for the driver: seeded random acts the way a small child plays (taps anywhere,
// drags off the screen, several fingers, touches that end without ever beginning, the back key,
// the app sent away mid-drag, a sprite hammered with quick taps, one picture carried onto
// another). The monkey test and `glimmerfete --monkey` both play with it; the same seed on the
// same game gives the same acts.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "automation/driver.h"

namespace automation {

class Toddler {
  public:
    explicit Toddler(uint64_t seed) : rng_(seed) {}

    struct Act {
        std::string what;  // for the trail of a failure: "tap 10,20", "back", ...
        int frames = 0;    // the frames it ran (background/foreground always come with frames)
    };
    // One random act on the driver's running game.
    Act act(Driver& d);

  private:
    int uniform(int lo, int hi);
    bool chance(double p);
    // Mostly on the screen, sometimes well off it on any side.
    eng::Vec2 anywhere();
    // The centre of a drawn sprite, picked at random: where a child's finger goes first.
    eng::Vec2 spritePoint();
    static void collect(eng::Node* node, std::vector<eng::Vec2>& points);
    eng::Vec2 target();
    std::vector<eng::Vec2> fingers(int n);
    static std::string at(eng::Vec2 p);

    std::mt19937_64 rng_;
    Driver* d_ = nullptr;
};

}  // namespace automation
