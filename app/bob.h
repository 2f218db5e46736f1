#pragma once
// The bob of a pointing arrow: up by `rise` (engine units, not scaled) over `each` seconds and
// back down, for ever. Run it on a sprite already at `at`.

#include "engine/core/action.h"
#include "engine/core/types.h"

namespace app {

inline eng::ActionPtr bob(eng::Vec2 at, float rise, double each) {
    using namespace eng::act;
    return repeatForever(seq(moveTo(each, at + eng::Vec2{0, rise}), moveTo(each, at)));
}

}  // namespace app
