#pragma once
// A snack screen under the driver: the cake's fixture, started on screen S, with what every
// snack test asks of the settings panel.

#include <ostream>
#include <string>
#include <vector>

#include "app/particle_layer.h"
#include "cake_fixture.h"
#include "engine/core/particles.h"
#include "menus/setting_penal.h"

namespace snacks_test {

template <class S>
class SnackTest : public cake_test::CakeTest {
  protected:
    void SetUp() override {
        v = &startScreen<S>(std::string(S::kClassName));
        d.frames(1);
    }
    // The activity's end: the panel's buttons have been sent out and answer taps.
    bool panelOpened() const {
        return v->settingPanel->settingButtons[1]->tag() == setting_penal::kTagActive;
    }

    // The bursts the screen's container has shown so far, oldest first: which kind, and where.
    struct Burst {
        std::string plist;
        eng::Vec2 at;
        bool operator==(const Burst&) const = default;
        friend void PrintTo(const Burst& b, std::ostream* os) {
            *os << b.plist << " at (" << b.at.x << ", " << b.at.y << ")";
        }
    };
    std::vector<Burst> bursts() const {
        std::vector<Burst> out;
        for (eng::Node* n : v->particleLayer->children())
            if (auto* ps = dynamic_cast<eng::ParticleSystem*>(n))
                out.push_back({ps->sourceFile(), ps->position()});
        return out;
    }

    S* v = nullptr;
};

}  // namespace snacks_test
