#include "app/particle_layer.h"

#include "engine/core/particles.h"

namespace {
// One timer per kind, so a second request of a kind while one is pending fires nothing extra.
constexpr const char* kLevelCompleteTimer = "showParticle.levelComplete";
constexpr const char* kEventTimer = "showParticle.event";
}  // namespace

bool Particle::init() {
    computeScaleFactors();
    TouchOn();
    return true;
}

void Particle::showParticle(eng::Vec2 position, bool levelComplete, double delay) {
    (levelComplete ? levelCompletePosition_ : eventPosition_) = position;
    // Asking again while pending changes nothing about the time: the burst fires once, when
    // first set, at the position remembered last.
    scheduleOnce(levelComplete ? kLevelCompleteTimer : kEventTimer, delay,
                 [this, levelComplete] { burst(levelComplete); });
}

void Particle::burst(bool levelComplete) {
    auto system = eng::ParticleSystem::create(levelComplete ? kLevelCompletePlist : kEventPlist);
    system->setPosition(levelComplete ? levelCompletePosition_ : eventPosition_);
    // It stops emitting after the burst and its particles die out; the node stays with the
    // screen, which keeps the number of nodes bounded by the number of bursts asked for.
    system->setDuration(kBurstSeconds);
    addChild(std::move(system));
}
