#pragma once
// Bursts by name. A screen that celebrates carries the burst container (particleLayer) and asks
// it for one of two kinds: the small sparkle of an event (a step done, a piece applied) or the
// big one of the level being complete.

#include "app/particle_layer.h"
#include "engine/core/types.h"

namespace app {

enum class Burst { Event, LevelComplete };

// `delay` seconds from now at `at` (the screen's coordinates). One pending burst per kind: asking
// again while one is pending only moves it. Nothing when the screen carries no container.
inline void burst(Particle* container, Burst kind, eng::Vec2 at, double delay) {
    if (container != nullptr) container->showParticle(at, kind == Burst::LevelComplete, delay);
}

}  // namespace app
