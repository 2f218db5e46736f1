/*
 * Checks how requests to a particle layer become particle systems on a running screen. The fixture
 * starts a probe screen and hangs a layer on it; the tests then call showParticle, let time pass
 * and look for systems among the layer's children. The bool picks the kind of burst, and each kind
 * keeps its own pending request.
 */
#include <gtest/gtest.h>

#include "app/particle_layer.h"
#include "engine/core/particles.h"
#include "main/game_hooks.h"
#include "probe_screen.h"

namespace {

struct Bursts : ::testing::Test {
    Bursts() {
        registerProbeScreen();
        d.start("ProbeScreen");
        auto* probe = d.screenAs<ProbeScreen>();
        layer = probe->addChild(Particle::create(), 10);
        probe->particleLayer = layer;
    }
    std::vector<eng::ParticleSystem*> systems() const {
        std::vector<eng::ParticleSystem*> out;
        for (eng::Node* n : layer->children())
            if (auto* ps = dynamic_cast<eng::ParticleSystem*>(n)) out.push_back(ps);
        return out;
    }
    automation::Driver d{gameHooks(), [] {
                             automation::DriverOptions o;
                             o.assetRoots = {GF_ASSET_DIR};
                             return o;
                         }()};
    Particle* layer = nullptr;
};

TEST_F(Bursts, SameKindTwiceWithinTheDelayIsOneBurstAtTheSecondPlaceAtTheFirstTime) {
    layer->showParticle({100, 100}, false, 0.5);
    d.wait(0.25);
    layer->showParticle({600, 400}, false, 0.5);
    // This is 0.45 s after the first request. The next wait passes 0.5 s, where the burst is due;
    // had the second request restarted the delay, it would come only at 0.75 s.
    d.wait(0.2);
    EXPECT_TRUE(systems().empty());
    d.wait(0.1);
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_EQ(systems()[0]->sourceFile(), Particle::kEventPlist);
    EXPECT_EQ(systems()[0]->position(), (eng::Vec2{600, 400}));
    EXPECT_DOUBLE_EQ(systems()[0]->duration(), 0.5);
    d.wait(1.0);
    // A second burst here would mean that the later request had been queued as well as moving the
    // first.
    EXPECT_EQ(systems().size(), 1u);
}

TEST_F(Bursts, OneOfEachKindGivesTwoBurstsEachAtItsOwnPlace) {
    layer->showParticle({100, 100}, true, 0.2);
    layer->showParticle({800, 300}, false, 0.2);
    // Asked between frames: the delay counts from the next frame, so 0.2 s is frame 13.
    d.frames(12);
    EXPECT_TRUE(systems().empty());
    d.frames(1);
    ASSERT_EQ(systems().size(), 2u);
    for (eng::ParticleSystem* ps : systems()) {
        const bool complete = ps->sourceFile() == Particle::kLevelCompletePlist;
        EXPECT_EQ(ps->position(), complete ? (eng::Vec2{100, 100}) : (eng::Vec2{800, 300}));
    }
    // Once a burst has fired, the next request of that kind is a new burst; they stay with
    // the screen.
    layer->showParticle({50, 50}, true, 0);
    d.frames(1);
    EXPECT_EQ(systems().size(), 3u);
}

}  // namespace
