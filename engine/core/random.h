#pragma once
// The one engine random generator; particles use it too, so a seeded run replays exactly. The
// mapping from raw bits to ranges is our own (not the standard library's distributions), so a
// seed gives the same numbers on every platform.

#include <cstdint>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed) { seed_(seed); }
    void seed(uint64_t s) { seed_(s); }
    // Uniform whole number in [a, b], both ends included.
    int randomInt(int a, int b);
    // Uniform real in [a, b].
    double randomReal(double a, double b);
    // Uniform in [-1, 1] (particle variances).
    double minusOneToOne() { return randomReal(-1, 1); }
    uint64_t next();

  private:
    void seed_(uint64_t s);
    uint64_t state_[2] = {0, 0};
};

// Shorthand for the running director's generator.
int random(int a, int b);

}  // namespace eng
