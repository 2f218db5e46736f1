#pragma once
// The two pizza screens under the driver, on the cake's typed-screen fixture, with a frame
// counter so a rule can be pinned to the frame it acts in.

#include <cstdint>

#include "cake_fixture.h"
#include "engine/core/node.h"

namespace pizza_test {

class PizzaTest : public cake_test::CakeTest {
  protected:
    // Frames run since `mark` was taken with now().
    uint64_t now() const { return d.director().frameCount(); }
    int since(uint64_t mark) const { return static_cast<int>(now() - mark); }
    // Runs frames until `frames` have passed since `mark`.
    void until(uint64_t mark, int frames) { d.frames(frames - since(mark)); }
};

}  // namespace pizza_test
