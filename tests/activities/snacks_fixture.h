#pragma once
// A snack screen under the driver: the cake's fixture, started on screen S, with what every
// snack test asks of the settings panel.

#include "cake_fixture.h"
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

    S* v = nullptr;
};

}  // namespace snacks_test
